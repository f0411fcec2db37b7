-- Messages to parents: every mail and SMS is a row of the outbox from the moment it is queued,
-- so nothing is lost while the network is down. Times are TEXT "yyyy-mm-dd hh:mm:ss".

-- channel MAIL or SMS; state QUEUED, SENDING, SENT or FAILED (reason says why); claim marks
-- the run of the one PC sending it. A mail carries its attachment with it, so a later send
-- needs nothing else. about says what it is for (a receipt, a notice, an absence), enrolno
-- whose parent it went to.
CREATE TABLE outbox (
    msgid      INTEGER PRIMARY KEY,
    channel    TEXT COLLATE NOCASE NOT NULL,
    recipient  TEXT COLLATE NOCASE NOT NULL,
    subject    TEXT,
    body       TEXT,
    attachname TEXT,
    attachment BLOB,
    about      TEXT COLLATE NOCASE,
    enrolno    TEXT COLLATE NOCASE,
    state      TEXT COLLATE NOCASE NOT NULL,
    reason     TEXT,
    tries      INTEGER NOT NULL DEFAULT 0,
    queuedat   TEXT NOT NULL,
    triedat    TEXT,
    sentat     TEXT,
    claim      TEXT
);
CREATE INDEX outbox_state ON outbox (state);
CREATE INDEX outbox_queuedat ON outbox (queuedat);

-- The school's mail server and SMS gateway, one row. The password and the gateway's key are
-- never kept here. receipts: ASK, ALWAYS or NEVER after a deposit. The texts are the SMS
-- templates, at most 160 characters each.
CREATE TABLE msgsetup (
    mailhost    TEXT,
    mailport    INTEGER NOT NULL DEFAULT 587,
    mailtls     INTEGER NOT NULL DEFAULT 1,
    mailuser    TEXT,
    mailfrom    TEXT,
    smsurl      TEXT,
    receipts    TEXT NOT NULL DEFAULT 'ASK',
    receipttext TEXT,
    absencetext TEXT,
    duetext     TEXT
);
