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
-- pickuppoint and droppoint hold the stoppage names at the time of payment; latefeeto is the
-- day its late fee ran to (the next receipt of the installment is charged from there); balance
-- is what the installment still owed after it. paymode is how it was paid (cash, cheque, upi,
-- card, transfer; bybank is 0 for cash alone) and payref the UPI id, the card's last four digits
-- or the transfer's reference; a cheque's details are in chqno, bank and chqdate.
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
    latefeeto   TEXT,
    balance     INTEGER,
    paymode     TEXT COLLATE NOCASE,
    payref      TEXT COLLATE NOCASE,
    PRIMARY KEY (ReceiptNo, Year)
);
CREATE INDEX feemast_enrolno ON feemast (enrolno, Session, breakupid);
-- Valid receipts of a session summed by installment from the index alone.
CREATE INDEX feemast_session_paid ON feemast (Session, breakupid, cancelled, total, Latefee);
CREATE INDEX feemast_receiptdt ON feemast (receiptdt);
CREATE INDEX feemast_cancelled ON feemast (cancelled);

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
