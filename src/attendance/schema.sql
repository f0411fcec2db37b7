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
-- A student's marks counted by day and mark from the index alone.
CREATE INDEX atndtl_enrolno_marks ON atndtl (enrolno, atnid, alias);
-- The marks of day rows counted by mark from the index alone.
CREATE INDEX atndtl_atnid_alias ON atndtl (atnid, alias);

-- The marks of each day row counted by mark, kept by the database itself as atndtl changes
-- (its triggers are in schema.sqlite.sql and schema.pgsql.sql): the school's attendance over
-- weeks is read from a few thousand counts instead of every mark.
CREATE TABLE atncount (
    atnid INTEGER NOT NULL,
    alias TEXT COLLATE NOCASE NOT NULL,
    marks INTEGER NOT NULL,
    PRIMARY KEY (atnid, alias)
);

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

-- Rows of the attendance report being printed. Each printout writes its own run (a random
-- runid), prints only that run and deletes it, so two PCs printing at once never meet.
CREATE TABLE atndisplay (
    studentname TEXT COLLATE NOCASE,
    total       TEXT COLLATE NOCASE,
    status      TEXT COLLATE NOCASE,
    runid       INTEGER,
    seq         INTEGER,
    enrolno     TEXT COLLATE NOCASE,
    class       TEXT COLLATE NOCASE,
    classorder  INTEGER
);
CREATE INDEX atndisplay_runid ON atndisplay (runid, seq);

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
