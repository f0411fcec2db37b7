-- The whole schema and delivered rows as the first release (data version 1) wrote them.
-- Core tables: the school's details, administrative settings, software users and their menu rights.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.

-- The school's own details. Only the first row is read, so it holds one row; no key.
CREATE TABLE libdtl (
    libname       TEXT COLLATE NOCASE,
    add1          TEXT COLLATE NOCASE,
    add2          TEXT COLLATE NOCASE,
    city          TEXT COLLATE NOCASE,
    state         TEXT COLLATE NOCASE,
    phone         TEXT COLLATE NOCASE,
    contactperson TEXT COLLATE NOCASE,
    logopath      TEXT
);

-- Administrative settings, one row; changed by statements without a where clause.
CREATE TABLE generaladmn (
    session            TEXT COLLATE NOCASE,
    Financialyear      INTEGER,
    applicationfee     INTEGER,
    registrationfee    INTEGER,
    latefee            INTEGER,
    convlatefee        INTEGER,
    bouncecharges      INTEGER,
    lastfeedate        TEXT,
    duegenerateqtr     INTEGER,
    lastapprecptno     INTEGER,
    lastadmrecptno     INTEGER,
    lastuniformrecptno INTEGER,
    laststatrecptno    INTEGER
);

-- Software users. Names are stored upper case; a name differing only in case is the same user.
-- The password column holds a salted hash, never the password itself.
CREATE TABLE users (
    user       TEXT COLLATE NOCASE NOT NULL UNIQUE,
    password   TEXT,
    permission TEXT COLLATE NOCASE
);

-- One row per user and menu; show is "Yes" or "No" (only its first letter is read).
CREATE TABLE userdtl (
    user TEXT COLLATE NOCASE,
    menu TEXT COLLATE NOCASE,
    show TEXT COLLATE NOCASE
);
CREATE INDEX userdtl_user_menu ON userdtl (user, menu);

-- The program's menus as a tree, delivered with the database and never written.
-- menuid is the permission id; parentid is 0 for a top-level menu.
-- menuid is not the rowid: rows are delivered in menu-bar order and rowid keeps that order.
CREATE TABLE menu (
    menuid   INTEGER NOT NULL UNIQUE,
    Name     TEXT COLLATE NOCASE NOT NULL UNIQUE,
    parentid INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX menu_parentid ON menu (parentid);
-- Menus of the main window as a tree, in menu-bar order (parents before their items).
-- menuid is the permission id; Name is unique and is what a user's rights refer to.
-- Items under the report menus that share a caption with a screen carry a distinguishing name.
INSERT INTO menu (menuid, Name, parentid) VALUES (1, 'File', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (2, 'School Details', 1);
INSERT INTO menu (menuid, Name, parentid) VALUES (3, 'Room Details', 1);
INSERT INTO menu (menuid, Name, parentid) VALUES (4, 'Administrative Details', 1);
INSERT INTO menu (menuid, Name, parentid) VALUES (5, 'Software Users', 1);
INSERT INTO menu (menuid, Name, parentid) VALUES (6, 'Exit Application', 1);
INSERT INTO menu (menuid, Name, parentid) VALUES (7, 'Masters', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (8, 'House Master', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (9, 'Student Master', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (10, 'Teachers'' Details', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (11, 'Transport Details', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (12, 'Stoppage Details', 11);
INSERT INTO menu (menuid, Name, parentid) VALUES (13, 'Route Details', 11);
INSERT INTO menu (menuid, Name, parentid) VALUES (14, 'Class Section', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (15, 'Subjects', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (87, 'Class Subject', 7);
INSERT INTO menu (menuid, Name, parentid) VALUES (16, 'Transaction', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (17, 'Application Form', 16);
INSERT INTO menu (menuid, Name, parentid) VALUES (18, 'Registration Form', 16);
INSERT INTO menu (menuid, Name, parentid) VALUES (19, 'Admission Form', 16);
INSERT INTO menu (menuid, Name, parentid) VALUES (20, 'Class Promotion', 16);
INSERT INTO menu (menuid, Name, parentid) VALUES (21, 'TC Issue', 16);
INSERT INTO menu (menuid, Name, parentid) VALUES (22, 'Fee', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (23, 'Fee Structure', 22);
INSERT INTO menu (menuid, Name, parentid) VALUES (77, 'Fee Heads', 23);
INSERT INTO menu (menuid, Name, parentid) VALUES (24, 'Fee Installments', 23);
INSERT INTO menu (menuid, Name, parentid) VALUES (25, 'Fee Allotment', 23);
INSERT INTO menu (menuid, Name, parentid) VALUES (26, 'Exemption Details', 22);
INSERT INTO menu (menuid, Name, parentid) VALUES (27, 'Exempt Schemes', 26);
INSERT INTO menu (menuid, Name, parentid) VALUES (28, 'Student Exemption Scheme', 26);
INSERT INTO menu (menuid, Name, parentid) VALUES (29, 'Generate Dues', 22);
INSERT INTO menu (menuid, Name, parentid) VALUES (30, 'Fee Deposit', 22);
INSERT INTO menu (menuid, Name, parentid) VALUES (31, 'Attendance', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (32, 'Leave Reasons', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (33, 'Absent Code', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (34, 'Student Leave Form', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (35, 'Class Attendance', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (36, 'Student Attendance Details', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (37, 'Teacher Leave', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (38, 'Teacher Attendance', 31);
INSERT INTO menu (menuid, Name, parentid) VALUES (78, 'Report Card', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (79, 'Category Master', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (80, 'Term Master', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (81, 'Define Grade', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (82, 'Test Announcement', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (83, 'Marks Entry', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (84, 'Grade sheet', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (85, 'Mark-Sheet', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (86, 'Class Performance', 78);
INSERT INTO menu (menuid, Name, parentid) VALUES (39, 'Miscellaneous', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (40, 'Academic Calendar', 39);
INSERT INTO menu (menuid, Name, parentid) VALUES (41, 'Syllabus', 39);
INSERT INTO menu (menuid, Name, parentid) VALUES (42, 'Student Feedback', 39);
INSERT INTO menu (menuid, Name, parentid) VALUES (43, 'Teacher Feedback', 39);
INSERT INTO menu (menuid, Name, parentid) VALUES (44, 'Reports (General)', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (45, 'Master Reports', 44);
INSERT INTO menu (menuid, Name, parentid) VALUES (46, 'Route Details Report', 45);
INSERT INTO menu (menuid, Name, parentid) VALUES (47, 'Transport Charges', 45);
INSERT INTO menu (menuid, Name, parentid) VALUES (48, 'Room Details Report', 45);
INSERT INTO menu (menuid, Name, parentid) VALUES (49, 'Teachers'' Details Report', 45);
INSERT INTO menu (menuid, Name, parentid) VALUES (50, 'Application Report', 44);
INSERT INTO menu (menuid, Name, parentid) VALUES (51, 'Registration Report', 44);
INSERT INTO menu (menuid, Name, parentid) VALUES (52, 'Admission Report', 44);
INSERT INTO menu (menuid, Name, parentid) VALUES (53, 'Class Related Reports', 44);
INSERT INTO menu (menuid, Name, parentid) VALUES (54, 'Class Strength Report', 53);
INSERT INTO menu (menuid, Name, parentid) VALUES (55, 'House Wise Student Report', 53);
INSERT INTO menu (menuid, Name, parentid) VALUES (56, 'Students'' List', 53);
INSERT INTO menu (menuid, Name, parentid) VALUES (57, 'Parents'' Details', 53);
INSERT INTO menu (menuid, Name, parentid) VALUES (58, 'Miscellaneous Reports', 44);
INSERT INTO menu (menuid, Name, parentid) VALUES (59, 'Academic Calendar Report', 58);
INSERT INTO menu (menuid, Name, parentid) VALUES (60, 'Syllabus Report', 58);
INSERT INTO menu (menuid, Name, parentid) VALUES (61, 'Student Feedback Report', 58);
INSERT INTO menu (menuid, Name, parentid) VALUES (62, 'Teacher Feedback Report', 58);
INSERT INTO menu (menuid, Name, parentid) VALUES (63, 'Reports (Fee)', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (64, 'Transport Fee Details', 63);
INSERT INTO menu (menuid, Name, parentid) VALUES (65, 'Class-wise', 64);
INSERT INTO menu (menuid, Name, parentid) VALUES (66, 'Route-wise', 64);
INSERT INTO menu (menuid, Name, parentid) VALUES (67, 'Due Fee Report', 63);
INSERT INTO menu (menuid, Name, parentid) VALUES (68, 'Exempted Fee Report', 63);
INSERT INTO menu (menuid, Name, parentid) VALUES (69, 'Fee Deposits', 63);
INSERT INTO menu (menuid, Name, parentid) VALUES (70, 'Date-wise Deposit Summary', 69);
INSERT INTO menu (menuid, Name, parentid) VALUES (71, 'Date-wise Deposit Details', 69);
INSERT INTO menu (menuid, Name, parentid) VALUES (72, 'Fee Deposit History', 69);
INSERT INTO menu (menuid, Name, parentid) VALUES (73, 'Tools', 0);
INSERT INTO menu (menuid, Name, parentid) VALUES (74, 'Calculator', 73);
INSERT INTO menu (menuid, Name, parentid) VALUES (75, 'Compact Database', 73);
INSERT INTO menu (menuid, Name, parentid) VALUES (76, 'Backup Database', 73);
-- Masters: classes and sections, subjects, houses, rooms, teachers, transport.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.

-- The school's classes, delivered with the database; class lists follow sortorder.
CREATE TABLE class (
    class     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    sortorder INTEGER
);

-- One row per class-section. classid is given by the database and never reused, so rows
-- left behind by a deleted class-section never attach to a new one.
-- A class without sections has an empty section.
CREATE TABLE classsection (
    classid   INTEGER PRIMARY KEY AUTOINCREMENT,
    class     TEXT COLLATE NOCASE,
    section   TEXT COLLATE NOCASE,
    sortorder INTEGER,
    roomid    INTEGER,
    UNIQUE (class, section)
);
CREATE INDEX classsection_sortorder ON classsection (sortorder, section);
CREATE INDEX classsection_roomid ON classsection (roomid);

-- Subject groups.
CREATE TABLE subjects (
    subid   INTEGER PRIMARY KEY AUTOINCREMENT,
    subname TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- Subjects within a group; the group's own entry has an empty subtype.
-- Other tables refer to a subject by uniqueid.
CREATE TABLE subjtype (
    uniqueid INTEGER PRIMARY KEY AUTOINCREMENT,
    subid    INTEGER,
    subtype  TEXT COLLATE NOCASE
);
CREATE INDEX subjtype_subid ON subjtype (subid, subtype);

-- Subjects taught in a class-section; subid is subjtype.uniqueid.
CREATE TABLE classsubjects (
    classid INTEGER,
    subid   INTEGER,
    hours   INTEGER,
    level1  INTEGER
);
CREATE INDEX classsubjects_classid ON classsubjects (classid, subid);
CREATE INDEX classsubjects_subid ON classsubjects (subid);

-- Periods of a class-section's time table; subid is subjtype.uniqueid.
CREATE TABLE timeschedule (
    classid INTEGER,
    subid   INTEGER,
    period  INTEGER
);
CREATE INDEX timeschedule_classid ON timeschedule (classid, subid);

-- Houses; students hold the house by name.
CREATE TABLE house (
    house TEXT COLLATE NOCASE NOT NULL PRIMARY KEY
);

-- Class rooms by floor. The insert names no columns, so the column order matters.
CREATE TABLE rooms (
    roomid   INTEGER PRIMARY KEY,
    roomno   TEXT COLLATE NOCASE UNIQUE,
    strength INTEGER,
    floor    INTEGER
);
CREATE INDEX rooms_floor ON rooms (floor);

-- Teachers. uniqueid (initials, "-", two-digit serial) identifies a row for update and delete.
-- stillworking is "Y" or "N".
CREATE TABLE teachers (
    teacherid     INTEGER PRIMARY KEY,
    uniqueid      TEXT COLLATE NOCASE UNIQUE,
    Teachername   TEXT COLLATE NOCASE,
    shortname     TEXT COLLATE NOCASE,
    designation   TEXT COLLATE NOCASE,
    dom           TEXT,
    gender        TEXT COLLATE NOCASE,
    address       TEXT COLLATE NOCASE,
    city          TEXT COLLATE NOCASE,
    state         TEXT COLLATE NOCASE,
    phone         TEXT COLLATE NOCASE,
    email         TEXT COLLATE NOCASE,
    doj           TEXT,
    bloodgroup    TEXT COLLATE NOCASE,
    dob           TEXT,
    maritalstatus TEXT COLLATE NOCASE,
    fathername    TEXT COLLATE NOCASE,
    mothername    TEXT COLLATE NOCASE,
    husbandname   TEXT COLLATE NOCASE,
    mothertongue  TEXT COLLATE NOCASE,
    qualification TEXT COLLATE NOCASE,
    religion      TEXT COLLATE NOCASE,
    stillworking  TEXT COLLATE NOCASE,
    photopath     TEXT,
    payscale      TEXT COLLATE NOCASE,
    monthinc      TEXT COLLATE NOCASE,
    yearretire    TEXT COLLATE NOCASE
);
CREATE INDEX teachers_name ON teachers (Teachername);

-- Transport stoppages with the fee of one installment.
CREATE TABLE stoppagemaster (
    stoppageno INTEGER PRIMARY KEY,
    location   TEXT COLLATE NOCASE UNIQUE,
    fee        INTEGER
);

-- Routes; routedetail is the stoppage names joined by "," in the order of travel.
CREATE TABLE route (
    routeid     INTEGER PRIMARY KEY,
    route       TEXT COLLATE NOCASE UNIQUE,
    routedetail TEXT COLLATE NOCASE,
    type        TEXT COLLATE NOCASE,
    vehicleno   TEXT COLLATE NOCASE,
    driver      TEXT COLLATE NOCASE,
    conductor   TEXT COLLATE NOCASE
);

-- Old per-student dues list; nothing reads it, the change of financial year clears its zero rows.
CREATE TABLE dues (
    enrolno   TEXT COLLATE NOCASE,
    session   TEXT COLLATE NOCASE,
    breakupid INTEGER,
    duefee    INTEGER
);
CREATE INDEX dues_enrolno ON dues (enrolno, session);
-- The school's classes, in the order every class list shows them.
INSERT INTO class (class, sortorder) VALUES ('NURSERY', 1);
INSERT INTO class (class, sortorder) VALUES ('LKG', 2);
INSERT INTO class (class, sortorder) VALUES ('UKG', 3);
INSERT INTO class (class, sortorder) VALUES ('I', 4);
INSERT INTO class (class, sortorder) VALUES ('II', 5);
INSERT INTO class (class, sortorder) VALUES ('III', 6);
INSERT INTO class (class, sortorder) VALUES ('IV', 7);
INSERT INTO class (class, sortorder) VALUES ('V', 8);
INSERT INTO class (class, sortorder) VALUES ('VI', 9);
INSERT INTO class (class, sortorder) VALUES ('VII', 10);
INSERT INTO class (class, sortorder) VALUES ('VIII', 11);
INSERT INTO class (class, sortorder) VALUES ('IX', 12);
INSERT INTO class (class, sortorder) VALUES ('X', 13);
INSERT INTO class (class, sortorder) VALUES ('XI', 14);
INSERT INTO class (class, sortorder) VALUES ('XII', 15);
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
    rollno         INTEGER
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

-- Transfer certificates in force.
CREATE TABLE tc (
    tcdate  TEXT,
    enrolno TEXT COLLATE NOCASE,
    name    TEXT COLLATE NOCASE,
    class2  TEXT COLLATE NOCASE,
    reason  TEXT COLLATE NOCASE,
    remarks TEXT COLLATE NOCASE
);
CREATE INDEX tc_enrolno ON tc (enrolno);
CREATE INDEX tc_tcdate ON tc (tcdate);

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
-- Fees: the fee structure of each session, exemptions, dues and receipts.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.
-- Amounts are whole rupees. New ids are the largest stored value plus one.

-- Fee heads of a session; transportfee and admissionfee are "Y"/"N".
CREATE TABLE feeheads (
    feeheadid    INTEGER PRIMARY KEY,
    session      TEXT COLLATE NOCASE,
    feehead      TEXT COLLATE NOCASE,
    sortorder    INTEGER,
    transportfee TEXT COLLATE NOCASE,
    admissionfee TEXT COLLATE NOCASE
);
CREATE INDEX feeheads_session ON feeheads (session, sortorder);

-- Installments of a session.
CREATE TABLE feebreakup (
    breakupid INTEGER PRIMARY KEY,
    session   TEXT COLLATE NOCASE,
    breakup   TEXT COLLATE NOCASE,
    duedate   TEXT,
    sortorder INTEGER
);
CREATE INDEX feebreakup_session ON feebreakup (session, sortorder);

-- Amount of a (non-transport) head in an installment for a class-section.
CREATE TABLE classfee (
    session   TEXT COLLATE NOCASE,
    classid   INTEGER,
    breakupid INTEGER,
    feeheadid INTEGER,
    amount    INTEGER,
    UNIQUE (session, classid, breakupid, feeheadid)
);
CREATE INDEX classfee_classid ON classfee (classid, breakupid);
CREATE INDEX classfee_breakupid ON classfee (breakupid);
CREATE INDEX classfee_feeheadid ON classfee (feeheadid);

-- Exemption schemes of a session.
CREATE TABLE exemptschmast (
    schemeid   INTEGER PRIMARY KEY,
    schemename TEXT COLLATE NOCASE,
    session    TEXT COLLATE NOCASE
);
CREATE INDEX exemptschmast_session ON exemptschmast (session);

-- Percentage of each head waived by a scheme (fractions allowed).
CREATE TABLE exemptschdtl (
    schemeid  INTEGER,
    feeheadid INTEGER,
    exemptamt REAL,
    session   TEXT COLLATE NOCASE
);
CREATE INDEX exemptschdtl_schemeid ON exemptschdtl (schemeid, feeheadid);

-- Scheme assigned to a student; at most one per student and session.
CREATE TABLE exemptfee (
    enrolno  TEXT COLLATE NOCASE,
    schemeid INTEGER,
    session  TEXT COLLATE NOCASE,
    UNIQUE (enrolno, session)
);
CREATE INDEX exemptfee_session ON exemptfee (session);
CREATE INDEX exemptfee_schemeid ON exemptfee (schemeid);

-- One due per student, session and installment while something is due; total is the sum
-- of its duedtl amounts. classid is empty for a due re-created by a receipt cancellation.
CREATE TABLE duemast (
    dueid     INTEGER PRIMARY KEY,
    session   TEXT COLLATE NOCASE,
    classid   INTEGER,
    enrolno   TEXT COLLATE NOCASE,
    breakupid INTEGER,
    total     INTEGER
);
CREATE INDEX duemast_enrolno ON duemast (enrolno, session, breakupid);
CREATE INDEX duemast_session ON duemast (session, breakupid);
CREATE INDEX duemast_classid ON duemast (classid);
CREATE INDEX duemast_breakupid ON duemast (breakupid);

-- Amount still to pay on each head of a due.
CREATE TABLE duedtl (
    dueid     INTEGER,
    feeheadid INTEGER,
    amount    INTEGER
);
CREATE INDEX duedtl_dueid ON duedtl (dueid, feeheadid);

-- Waivers granted at the last generation, per student, session and installment.
CREATE TABLE exemptedfeemast (
    exemptid  INTEGER PRIMARY KEY,
    enrolno   TEXT COLLATE NOCASE,
    classid   INTEGER,
    session   TEXT COLLATE NOCASE,
    breakupid INTEGER
);
CREATE INDEX exemptedfeemast_enrolno ON exemptedfeemast (enrolno, session, breakupid);
CREATE INDEX exemptedfeemast_session ON exemptedfeemast (session, breakupid);
CREATE INDEX exemptedfeemast_classid ON exemptedfeemast (classid);

-- Amount waived on each head.
CREATE TABLE exemptedfeedtl (
    exemptid  INTEGER,
    feeheadid INTEGER,
    amount    INTEGER
);
CREATE INDEX exemptedfeedtl_exemptid ON exemptedfeedtl (exemptid, feeheadid);

-- Generation log, inserted by position, so the column order matters.
-- enrolno is the empty text for a generation for all students of the installment.
CREATE TABLE duegenlog (
    session   TEXT COLLATE NOCASE,
    breakupid INTEGER,
    gendate   TEXT,
    duedate   TEXT,
    enrolno   TEXT COLLATE NOCASE,
    UNIQUE (session, breakupid, enrolno)
);
CREATE INDEX duegenlog_enrolno ON duegenlog (enrolno);

-- Receipts; a receipt is its number within a financial year. bybank is 0/1.
-- pickuppoint and droppoint hold the stoppage names at the time of payment.
CREATE TABLE feemast (
    ReceiptNo   INTEGER NOT NULL,
    receiptdt   TEXT,
    Year        INTEGER NOT NULL,
    Session     TEXT COLLATE NOCASE,
    breakupid   INTEGER,
    enrolno     TEXT COLLATE NOCASE,
    total       INTEGER,
    bybank      INTEGER,
    chqno       TEXT COLLATE NOCASE,
    bank        TEXT COLLATE NOCASE,
    chqdate     TEXT,
    Latefee     INTEGER,
    route       TEXT COLLATE NOCASE,
    pickuppoint TEXT COLLATE NOCASE,
    droppoint   TEXT COLLATE NOCASE,
    class       TEXT COLLATE NOCASE,
    cancelled   TEXT COLLATE NOCASE DEFAULT 'N',
    Reason      TEXT COLLATE NOCASE,
    PRIMARY KEY (ReceiptNo, Year)
);
CREATE INDEX feemast_enrolno ON feemast (enrolno, Session, breakupid);
CREATE INDEX feemast_session ON feemast (Session, breakupid);
CREATE INDEX feemast_receiptdt ON feemast (receiptdt);

-- Heads paid on a receipt, found by receipt number and year together.
CREATE TABLE feedtl (
    receiptno INTEGER,
    year      INTEGER,
    feeheadid INTEGER,
    amount    INTEGER
);
CREATE INDEX feedtl_receipt ON feedtl (receiptno, year);

-- Old per-student due report rows; nothing reads it, deleting a student clears his rows.
CREATE TABLE duereport (
    enrolno   TEXT COLLATE NOCASE,
    session   TEXT COLLATE NOCASE,
    breakupid INTEGER,
    amount    INTEGER
);
CREATE INDEX duereport_enrolno ON duereport (enrolno);
-- Attendance: codes, leave reasons, daily marks of classes and teachers, leaves, summaries.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.
-- A mark is one character: a code's alias, "L" for leave, "*" for a Sunday or holiday.

-- Attendance codes; charge is the part of a day counted as absence.
-- permanent is "N" for codes entered by the user; any other value marks a delivered code.
CREATE TABLE codelist (
    codeid    INTEGER PRIMARY KEY,
    name      TEXT COLLATE NOCASE,
    alias     TEXT COLLATE NOCASE,
    permanent TEXT COLLATE NOCASE,
    charge    REAL
);
CREATE INDEX codelist_name ON codelist (name);
CREATE INDEX codelist_alias ON codelist (alias);

-- Reasons offered for a student's leave; id is given by the database.
CREATE TABLE leavereason (
    leavereason TEXT COLLATE NOCASE UNIQUE,
    id          INTEGER PRIMARY KEY AUTOINCREMENT
);

-- One row per class-section and day of a saved month.
CREATE TABLE atnmast (
    atnid   INTEGER PRIMARY KEY,
    classid INTEGER,
    atndt   TEXT,
    session TEXT COLLATE NOCASE,
    year    TEXT COLLATE NOCASE
);
CREATE INDEX atnmast_classid ON atnmast (classid, atndt);
CREATE INDEX atnmast_atndt ON atnmast (atndt);

-- One mark per student and day. The rows of a day go with its atnmast row
-- (when the connection enforces foreign keys).
CREATE TABLE atndtl (
    atnid   INTEGER REFERENCES atnmast (atnid) ON DELETE CASCADE,
    enrolno TEXT COLLATE NOCASE,
    alias   TEXT COLLATE NOCASE,
    UNIQUE (atnid, enrolno)
);
CREATE INDEX atndtl_enrolno ON atndtl (enrolno);

-- Leave granted to a student, both days inclusive.
CREATE TABLE studentleave (
    leaveid      INTEGER PRIMARY KEY,
    enrolno      TEXT COLLATE NOCASE,
    startingdate TEXT,
    endingdate   TEXT,
    reason       TEXT COLLATE NOCASE
);
CREATE INDEX studentleave_enrolno ON studentleave (enrolno, startingdate);

-- Working days of a class-section (class & "-" & section) in the report card periods.
-- Inserted by position, so the column order matters.
CREATE TABLE classatn (
    class      TEXT COLLATE NOCASE UNIQUE,
    julytosept INTEGER,
    julytodec  INTEGER,
    julytomay  INTEGER
);

-- Days a student attended in the same periods; column order matters as above.
CREATE TABLE studentatn (
    enrolno    TEXT COLLATE NOCASE UNIQUE,
    julytosept INTEGER,
    julytodec  INTEGER,
    julytomay  INTEGER
);

-- Scratch rows of the attendance report, refilled before each printout.
CREATE TABLE atndisplay (
    studentname TEXT COLLATE NOCASE,
    total       TEXT COLLATE NOCASE,
    status      TEXT COLLATE NOCASE
);

-- Teachers' leaves, both days inclusive; a leave is the teacher and its first day.
CREATE TABLE teacherattendence (
    teacherid  INTEGER,
    modetype   TEXT COLLATE NOCASE,
    fromperiod TEXT COLLATE NOCASE,
    toperiod   TEXT COLLATE NOCASE,
    fromdate   TEXT,
    todate     TEXT
);
CREATE INDEX teacherattendence_teacherid ON teacherattendence (teacherid, fromdate);

-- One row per day of a saved month of teacher attendance.
CREATE TABLE teacheratnmast (
    atnid   INTEGER PRIMARY KEY,
    atndt   TEXT,
    session TEXT COLLATE NOCASE,
    year    TEXT COLLATE NOCASE
);
CREATE INDEX teacheratnmast_atndt ON teacheratnmast (atndt);

-- One mark per teacher and day; teacherid is teachers.teacherid.
CREATE TABLE teacheratndtl (
    atnid     INTEGER REFERENCES teacheratnmast (atnid) ON DELETE CASCADE,
    teacherid INTEGER,
    aLIAS     TEXT COLLATE NOCASE
);
CREATE INDEX teacheratndtl_atnid ON teacheratndtl (atnid, teacherid);
CREATE INDEX teacheratndtl_teacherid ON teacheratndtl (teacherid);
-- Delivered attendance codes: present and absent. permanent 'Y' keeps them from being
-- changed or deleted on the code screen.
INSERT INTO codelist (codeid, name, alias, permanent, charge) VALUES (1, 'PRESENT', 'P', 'Y', 0);
INSERT INTO codelist (codeid, name, alias, permanent, charge) VALUES (2, 'ABSENT', 'A', 'Y', 1);
-- Examinations: categories, terms, tests, marks, grade and division ranges, and the work
-- tables the mark sheet and the monthly performance sheet are printed from.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.

-- Categories of terms.
CREATE TABLE category (
    category TEXT COLLATE NOCASE NOT NULL PRIMARY KEY
);

-- A term of a session, identified by name, session and category.
-- include is 0/1: whether the term counts on the mark sheet.
CREATE TABLE exammaster (
    examname  TEXT COLLATE NOCASE,
    category  TEXT COLLATE NOCASE,
    include   INTEGER,
    session   TEXT COLLATE NOCASE,
    sortorder INTEGER,
    date1     TEXT,
    date2     TEXT,
    UNIQUE (examname, session, category)
);
CREATE INDEX exammaster_session ON exammaster (session, category, sortorder);

-- One subject (subjtype.uniqueid) of one class-section in one term.
-- include is "Y"/"N": whether the test counts in the totals of the mark sheet.
CREATE TABLE test (
    testid    INTEGER PRIMARY KEY,
    term      TEXT COLLATE NOCASE,
    classid   INTEGER,
    subjectid INTEGER,
    maxmarks  INTEGER,
    minmarks  INTEGER,
    include   TEXT COLLATE NOCASE,
    session   TEXT COLLATE NOCASE,
    UNIQUE (term, classid, subjectid, session)
);
CREATE INDEX test_classid ON test (classid, session);
CREATE INDEX test_session ON test (session, term);
CREATE INDEX test_subjectid ON test (subjectid);

-- Marks of a student in a test; present is "y" or "n" (absent, marks 0).
CREATE TABLE marks (
    testid  INTEGER,
    enrolno TEXT COLLATE NOCASE,
    marks   INTEGER,
    present TEXT COLLATE NOCASE,
    UNIQUE (testid, enrolno)
);
CREATE INDEX marks_enrolno ON marks (enrolno);

-- Percentage ranges of grades, kept in the order typed (highest first); rowid keeps it.
CREATE TABLE grademaster (
    grade     TEXT COLLATE NOCASE,
    marksfrom INTEGER,
    marksto   INTEGER
);

-- Percentage ranges of divisions, same layout.
CREATE TABLE divmaster (
    grade     TEXT COLLATE NOCASE,
    marksfrom INTEGER,
    marksto   INTEGER
);

-- Mark sheet work table: one row per printed student, inserted by position.
CREATE TABLE markmaster (
    enrolno       TEXT COLLATE NOCASE,
    name          TEXT COLLATE NOCASE,
    class         TEXT COLLATE NOCASE,
    fathername    TEXT COLLATE NOCASE,
    result        TEXT COLLATE NOCASE,
    supplementary TEXT COLLATE NOCASE,
    percentage    TEXT COLLATE NOCASE,
    distinction   TEXT COLLATE NOCASE,
    rank          TEXT COLLATE NOCASE,
    session       TEXT COLLATE NOCASE
);

-- Mark sheet work table: one row per sheet row, colN holding the text of grid column N.
-- A grid wider than the table loses its last cells.
CREATE TABLE markdetail (
    enrolno TEXT COLLATE NOCASE,
    col0 TEXT COLLATE NOCASE,
    col1 TEXT COLLATE NOCASE,
    col2 TEXT COLLATE NOCASE,
    col3 TEXT COLLATE NOCASE,
    col4 TEXT COLLATE NOCASE,
    col5 TEXT COLLATE NOCASE,
    col6 TEXT COLLATE NOCASE,
    col7 TEXT COLLATE NOCASE,
    col8 TEXT COLLATE NOCASE,
    col9 TEXT COLLATE NOCASE,
    col10 TEXT COLLATE NOCASE,
    col11 TEXT COLLATE NOCASE,
    col12 TEXT COLLATE NOCASE,
    col13 TEXT COLLATE NOCASE,
    col14 TEXT COLLATE NOCASE,
    col15 TEXT COLLATE NOCASE,
    col16 TEXT COLLATE NOCASE,
    col17 TEXT COLLATE NOCASE,
    col18 TEXT COLLATE NOCASE,
    col19 TEXT COLLATE NOCASE,
    col20 TEXT COLLATE NOCASE,
    col21 TEXT COLLATE NOCASE,
    col22 TEXT COLLATE NOCASE,
    col23 TEXT COLLATE NOCASE,
    col24 TEXT COLLATE NOCASE,
    col25 TEXT COLLATE NOCASE,
    col26 TEXT COLLATE NOCASE,
    col27 TEXT COLLATE NOCASE,
    col28 TEXT COLLATE NOCASE,
    col29 TEXT COLLATE NOCASE,
    col30 TEXT COLLATE NOCASE,
    col31 TEXT COLLATE NOCASE,
    col32 TEXT COLLATE NOCASE,
    col33 TEXT COLLATE NOCASE,
    col34 TEXT COLLATE NOCASE,
    col35 TEXT COLLATE NOCASE,
    col36 TEXT COLLATE NOCASE,
    col37 TEXT COLLATE NOCASE,
    col38 TEXT COLLATE NOCASE,
    col39 TEXT COLLATE NOCASE,
    sortorder INTEGER
);
CREATE INDEX markdetail_enrolno ON markdetail (enrolno, sortorder);

-- Monthly performance work table: one row per printed student.
CREATE TABLE monthmaster (
    enrolno TEXT COLLATE NOCASE,
    name    TEXT COLLATE NOCASE,
    class   TEXT COLLATE NOCASE
);

-- Monthly performance work table: one row per sheet row, colN holding grid column N.
CREATE TABLE monthdetail (
    enrolno TEXT COLLATE NOCASE,
    col0 TEXT COLLATE NOCASE,
    col1 TEXT COLLATE NOCASE,
    col2 TEXT COLLATE NOCASE,
    col3 TEXT COLLATE NOCASE,
    col4 TEXT COLLATE NOCASE,
    col5 TEXT COLLATE NOCASE,
    col6 TEXT COLLATE NOCASE,
    col7 TEXT COLLATE NOCASE,
    col8 TEXT COLLATE NOCASE,
    col9 TEXT COLLATE NOCASE,
    col10 TEXT COLLATE NOCASE,
    col11 TEXT COLLATE NOCASE,
    col12 TEXT COLLATE NOCASE,
    col13 TEXT COLLATE NOCASE,
    col14 TEXT COLLATE NOCASE,
    col15 TEXT COLLATE NOCASE,
    col16 TEXT COLLATE NOCASE,
    col17 TEXT COLLATE NOCASE,
    col18 TEXT COLLATE NOCASE,
    col19 TEXT COLLATE NOCASE,
    col20 TEXT COLLATE NOCASE,
    col21 TEXT COLLATE NOCASE,
    col22 TEXT COLLATE NOCASE,
    col23 TEXT COLLATE NOCASE,
    col24 TEXT COLLATE NOCASE,
    col25 TEXT COLLATE NOCASE,
    col26 TEXT COLLATE NOCASE,
    col27 TEXT COLLATE NOCASE,
    col28 TEXT COLLATE NOCASE,
    col29 TEXT COLLATE NOCASE,
    col30 TEXT COLLATE NOCASE,
    col31 TEXT COLLATE NOCASE,
    col32 TEXT COLLATE NOCASE,
    col33 TEXT COLLATE NOCASE,
    col34 TEXT COLLATE NOCASE,
    col35 TEXT COLLATE NOCASE,
    col36 TEXT COLLATE NOCASE,
    col37 TEXT COLLATE NOCASE,
    col38 TEXT COLLATE NOCASE,
    col39 TEXT COLLATE NOCASE,
    sortorder INTEGER
);
CREATE INDEX monthdetail_enrolno ON monthdetail (enrolno, sortorder);

-- Per-student tables that deleting a student clears; nothing else uses them.
CREATE TABLE studmarks (
    enrolno TEXT COLLATE NOCASE,
    testid  INTEGER,
    marks   INTEGER
);
CREATE INDEX studmarks_enrolno ON studmarks (enrolno);

CREATE TABLE studentsubjects (
    enrolno TEXT COLLATE NOCASE,
    session TEXT COLLATE NOCASE,
    subid   INTEGER
);
CREATE INDEX studentsubjects_enrolno ON studentsubjects (enrolno);
-- Academic calendar, syllabus and feedback.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.

-- Events and holidays of a session; holiday is 1 for a holiday, 0 for an event.
-- holidayid is given by the database.
CREATE TABLE holidays (
    holidayid    INTEGER PRIMARY KEY AUTOINCREMENT,
    holidaytitle TEXT COLLATE NOCASE,
    startingdate TEXT,
    endingdate   TEXT,
    session      TEXT COLLATE NOCASE,
    holiday      INTEGER
);
CREATE INDEX holidays_session ON holidays (session, holiday);
CREATE INDEX holidays_dates ON holidays (startingdate, endingdate);

-- Topics of a class and subject (subject name, a space, subtype) with the days planned.
-- No key: a class and subject is replaced as a whole, and rowid keeps the topics in order.
CREATE TABLE syllabus (
    class   TEXT COLLATE NOCASE,
    subject TEXT COLLATE NOCASE,
    topic   TEXT COLLATE NOCASE,
    days    INTEGER
);
CREATE INDEX syllabus_class ON syllabus (class, subject);

-- Feedback remarks about a student, a subject and a teacher (by name).
CREATE TABLE stufeedback (
    feedbackid INTEGER PRIMARY KEY,
    enrolno    TEXT COLLATE NOCASE,
    class      TEXT COLLATE NOCASE,
    subject    TEXT COLLATE NOCASE,
    teacher    TEXT COLLATE NOCASE,
    feedback   TEXT COLLATE NOCASE,
    feedbackdt TEXT
);
CREATE INDEX stufeedback_enrolno ON stufeedback (enrolno, feedbackdt);

CREATE TABLE teacherfeedback (
    feedbackid INTEGER PRIMARY KEY,
    enrolno    TEXT COLLATE NOCASE,
    class      TEXT COLLATE NOCASE,
    subject    TEXT COLLATE NOCASE,
    teacher    TEXT COLLATE NOCASE,
    feedback   TEXT COLLATE NOCASE,
    feedbackdt TEXT
);
CREATE INDEX teacherfeedback_teacher ON teacherfeedback (teacher, feedbackdt);
CREATE INDEX teacherfeedback_enrolno ON teacherfeedback (enrolno);
