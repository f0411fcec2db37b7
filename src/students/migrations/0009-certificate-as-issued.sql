-- A transfer certificate keeps the particulars and history it certified, and counts its copies.
ALTER TABLE tc ADD COLUMN joindate TEXT;
ALTER TABLE tc ADD COLUMN fathername TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN dob TEXT;
ALTER TABLE tc ADD COLUMN ageyears INTEGER;
ALTER TABLE tc ADD COLUMN agemonths INTEGER;
ALTER TABLE tc ADD COLUMN foccupation TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN schoolname1 TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN classleft1 TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN religion TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN permaddress1 TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN kept TEXT COLLATE NOCASE;
ALTER TABLE tc ADD COLUMN prints INTEGER;
-- The certificates in force were printed when they were issued: a copy now is a duplicate.
UPDATE tc SET prints = 1;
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
