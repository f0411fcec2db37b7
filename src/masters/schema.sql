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

-- Class rooms by floor.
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
