-- Student records: application forms, registrations, students and their yearly classes,
-- transfer certificates. Dates are TEXT in ISO form yyyy-mm-dd. Text compares without
-- regard to letter case. Flags are "Y"/"N".

-- One row per application form sold.
CREATE TABLE application (
    receiptno     INTEGER PRIMARY KEY,
    receiptdate   TEXT,
    session       TEXT COLLATE NOCASE,
    applicantname TEXT COLLATE NOCASE,
    fathername    TEXT COLLATE NOCASE,
    class         TEXT COLLATE NOCASE,
    amount        INTEGER,
    totalinwords  TEXT COLLATE NOCASE,
    financialyear INTEGER
);
CREATE INDEX application_receiptdate ON application (receiptdate);

-- One row per registered applicant; registrationno is "session/NNNN".
CREATE TABLE registration (
    receiptno      INTEGER PRIMARY KEY,
    receiptdate    TEXT,
    session        TEXT COLLATE NOCASE,
    registrationno TEXT COLLATE NOCASE,
    applicantfname TEXT COLLATE NOCASE,
    applicantlname TEXT COLLATE NOCASE,
    fathername     TEXT COLLATE NOCASE,
    address        TEXT COLLATE NOCASE,
    city           TEXT COLLATE NOCASE,
    phone          TEXT COLLATE NOCASE,
    class          TEXT COLLATE NOCASE,
    examdate       TEXT,
    amount         INTEGER,
    totalinwords   TEXT COLLATE NOCASE,
    financialyear  INTEGER,
    admitted       TEXT COLLATE NOCASE DEFAULT 'N',
    UNIQUE (session, registrationno)
);
CREATE INDEX registration_registrationno ON registration (registrationno);
CREATE INDEX registration_receiptdate ON registration (receiptdate);

-- One row per student ever admitted; enrolno is "session/NNNN".
-- classid and currentsession repeat the student's latest placement in studentdetail.
CREATE TABLE studentmaster (
    enrolno        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    session        TEXT COLLATE NOCASE,
    currentsession TEXT COLLATE NOCASE,
    classid        INTEGER,
    classapplied   TEXT COLLATE NOCASE,
    registrationno TEXT COLLATE NOCASE,
    fname          TEXT COLLATE NOCASE,
    lname          TEXT COLLATE NOCASE,
    dob            TEXT,
    sex            TEXT COLLATE NOCASE,
    nationality    TEXT COLLATE NOCASE,
    religion       TEXT COLLATE NOCASE,
    language       TEXT COLLATE NOCASE,
    whomlives      TEXT COLLATE NOCASE,
    grname         TEXT COLLATE NOCASE,
    graddress      TEXT COLLATE NOCASE,
    fathername     TEXT COLLATE NOCASE,
    foccupation    TEXT COLLATE NOCASE,
    fphone         TEXT COLLATE NOCASE,
    mothername     TEXT COLLATE NOCASE,
    moccupation    TEXT COLLATE NOCASE,
    mphone         TEXT COLLATE NOCASE,
    permaddress1   TEXT COLLATE NOCASE,
    permcity       TEXT COLLATE NOCASE,
    permstate      TEXT COLLATE NOCASE,
    curraddress1   TEXT COLLATE NOCASE,
    currcity       TEXT COLLATE NOCASE,
    currstate      TEXT COLLATE NOCASE,
    schoolname1    TEXT COLLATE NOCASE,
    classleft1     TEXT COLLATE NOCASE,
    yearfrom1      INTEGER,
    yearto1        INTEGER,
    schoolname2    TEXT COLLATE NOCASE,
    classleft2     TEXT COLLATE NOCASE,
    yearfrom2      INTEGER,
    yearto2        INTEGER,
    joindate       TEXT,
    healthstatus   TEXT COLLATE NOCASE,
    sportstatus    TEXT COLLATE NOCASE,
    photopath      TEXT,
    route          TEXT COLLATE NOCASE,
    pickuppoint    INTEGER,
    droppoint      INTEGER,
    house          TEXT COLLATE NOCASE,
    caste          TEXT COLLATE NOCASE,
    name_hindi     TEXT,
    fname_hindi    TEXT,
    enrolled       TEXT COLLATE NOCASE,
    partialentry   TEXT COLLATE NOCASE,
    rollno         INTEGER,
    email          TEXT COLLATE NOCASE
);
CREATE INDEX studentmaster_classid ON studentmaster (classid, currentsession);
CREATE INDEX studentmaster_currentsession ON studentmaster (currentsession);
CREATE INDEX studentmaster_enrolled ON studentmaster (enrolled);
CREATE INDEX studentmaster_registrationno ON studentmaster (registrationno);
CREATE INDEX studentmaster_route ON studentmaster (route);
CREATE INDEX studentmaster_house ON studentmaster (house);
CREATE INDEX studentmaster_joindate ON studentmaster (joindate);

-- The student's class-section in each session he studies; one row per student and session.
CREATE TABLE studentdetail (
    enrolno TEXT COLLATE NOCASE NOT NULL,
    session TEXT COLLATE NOCASE NOT NULL,
    classid INTEGER,
    PRIMARY KEY (enrolno, session)
);
CREATE INDEX studentdetail_session_classid ON studentdetail (session, classid);
CREATE INDEX studentdetail_classid ON studentdetail (classid);

-- Transfer certificates in force, with the particulars they certified on the day they were
-- issued (kept = 'Y'; a certificate issued before they were kept has them filled from the
-- records when it is first printed again) and the number of copies printed.
CREATE TABLE tc (
    tcdate       TEXT,
    enrolno      TEXT COLLATE NOCASE,
    name         TEXT COLLATE NOCASE,
    class2       TEXT COLLATE NOCASE,
    reason       TEXT COLLATE NOCASE,
    remarks      TEXT COLLATE NOCASE,
    joindate     TEXT,
    fathername   TEXT COLLATE NOCASE,
    dob          TEXT,
    ageyears     INTEGER,
    agemonths    INTEGER,
    foccupation  TEXT COLLATE NOCASE,
    schoolname1  TEXT COLLATE NOCASE,
    classleft1   TEXT COLLATE NOCASE,
    religion     TEXT COLLATE NOCASE,
    permaddress1 TEXT COLLATE NOCASE,
    kept         TEXT COLLATE NOCASE,
    prints       INTEGER
);
CREATE INDEX tc_enrolno ON tc (enrolno);
CREATE INDEX tc_tcdate ON tc (tcdate);

-- The sessions of a certificate's history as certified: one row per session.
CREATE TABLE tcsession (
    enrolno  TEXT COLLATE NOCASE NOT NULL,
    session  TEXT COLLATE NOCASE,
    class    TEXT COLLATE NOCASE,
    passdate TEXT,
    meetings INTEGER,
    present  REAL,
    strength INTEGER,
    rank     INTEGER,
    subjects TEXT COLLATE NOCASE
);
CREATE INDEX tcsession_enrolno ON tcsession (enrolno);

-- Work tables for printing the last certificate issued. Rows are inserted by position,
-- so the column order matters. linkno (1) joins the detail rows to the master row.
-- agemonths may be fractional.
CREATE TABLE tcmaster (
    joindate     TEXT,
    tcdate       TEXT,
    reason       TEXT COLLATE NOCASE,
    fathername   TEXT COLLATE NOCASE,
    dob          TEXT,
    ageyears     INTEGER,
    agemonths    REAL,
    foccupation  TEXT COLLATE NOCASE,
    schoolname1  TEXT COLLATE NOCASE,
    classleft1   TEXT COLLATE NOCASE,
    enrolno      TEXT COLLATE NOCASE,
    linkno       INTEGER,
    remarks      TEXT COLLATE NOCASE,
    name         TEXT COLLATE NOCASE,
    religion     TEXT COLLATE NOCASE,
    permaddress1 TEXT COLLATE NOCASE
);

-- One row per session of the student's history on the certificate.
CREATE TABLE tcdetail (
    linkno   INTEGER,
    class    TEXT COLLATE NOCASE,
    session  TEXT COLLATE NOCASE,
    passdate TEXT,
    meetings INTEGER,
    present  REAL,
    strength INTEGER,
    rank     INTEGER,
    subjects TEXT COLLATE NOCASE
);
