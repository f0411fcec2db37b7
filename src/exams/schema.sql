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

-- Percentage ranges of grades, kept in the order typed (highest first): seq from 1.
CREATE TABLE grademaster (
    grade     TEXT COLLATE NOCASE,
    marksfrom INTEGER,
    marksto   INTEGER,
    seq       INTEGER
);

-- Percentage ranges of divisions, same layout.
CREATE TABLE divmaster (
    grade     TEXT COLLATE NOCASE,
    marksfrom INTEGER,
    marksto   INTEGER,
    seq       INTEGER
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
