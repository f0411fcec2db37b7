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
    laststatrecptno    INTEGER,
    upiid              TEXT,
    upiname            TEXT
);

-- Software users. Names are stored upper case; a name differing only in case is the same user.
-- The password column holds a salted hash, never the password itself.
CREATE TABLE users (
    "user"     TEXT COLLATE NOCASE NOT NULL UNIQUE,
    password   TEXT,
    permission TEXT COLLATE NOCASE
);

-- One row per user and menu; show is "Yes" or "No" (only its first letter is read).
CREATE TABLE userdtl (
    "user" TEXT COLLATE NOCASE,
    menu TEXT COLLATE NOCASE,
    show TEXT COLLATE NOCASE
);
CREATE INDEX userdtl_user_menu ON userdtl ("user", menu);

-- The program's menus as a tree, delivered with the database and never written.
-- menuid is the permission id; parentid is 0 for a top-level menu.
-- Rows are delivered in menu-bar order, which roworder keeps.
CREATE TABLE menu (
    menuid   INTEGER NOT NULL UNIQUE,
    Name     TEXT COLLATE NOCASE NOT NULL UNIQUE,
    parentid INTEGER NOT NULL DEFAULT 0,
    roworder INTEGER
);
CREATE INDEX menu_parentid ON menu (parentid);

-- Every operation on money, written in the same transaction as the operation: the log and the
-- money never disagree. The program only ever adds rows.
CREATE TABLE auditlog (
    logid     INTEGER NOT NULL UNIQUE,
    loggedat  TEXT NOT NULL,
    username  TEXT COLLATE NOCASE,
    hostname  TEXT COLLATE NOCASE,
    kind      TEXT COLLATE NOCASE NOT NULL,
    receiptno INTEGER,
    year      INTEGER,
    enrolno   TEXT COLLATE NOCASE,
    amount    INTEGER,
    details   TEXT COLLATE NOCASE
);
CREATE INDEX auditlog_loggedat ON auditlog (loggedat);

-- The highest number each kind of receipt has given (FEE per financial year; APPLICATION and
-- REGISTRATION with year 0), so a number is never given twice, even after its row is deleted.
CREATE TABLE receiptcounter (
    kind   TEXT COLLATE NOCASE NOT NULL,
    year   INTEGER NOT NULL,
    lastno INTEGER NOT NULL,
    PRIMARY KEY (kind, year)
);

-- Copies printed (or saved as PDF) of each receipt; every copy after the first is a duplicate.
CREATE TABLE receiptcopies (
    kind      TEXT COLLATE NOCASE NOT NULL,
    year      INTEGER NOT NULL,
    receiptno INTEGER NOT NULL,
    copies    INTEGER NOT NULL,
    PRIMARY KEY (kind, year, receiptno)
);

-- The school's own backups: one row. A backup is taken when the program closes if the last one
-- is older than everydays, and the newest keepcount of those are kept in folder (empty: the
-- data folder's backups folder). lastbackup (yyyy-MM-dd HH:mm:ss) is when any PC last took one.
CREATE TABLE backupplan (
    automatic  INTEGER NOT NULL DEFAULT 1,
    everydays  INTEGER NOT NULL DEFAULT 1,
    keepcount  INTEGER NOT NULL DEFAULT 10,
    folder     TEXT,
    lastbackup TEXT
);
