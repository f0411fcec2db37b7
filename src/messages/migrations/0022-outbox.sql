-- Messages to parents: the outbox, the mail server and SMS gateway, and the parent's e-mail.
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
INSERT INTO msgsetup (mailport, mailtls, receipts, receipttext, absencetext, duetext)
VALUES (587, 1, 'ASK',
        'Received Rs. {amount} for {name} on {date}, receipt {no}. {school}',
        '{name} of class {class} was absent on {date}. Please send a leave note. {school}',
        'Rs. {amount} is due for {name} ({installment}), last date {lastdate}. {school}');
ALTER TABLE studentmaster ADD COLUMN email TEXT COLLATE NOCASE;
-- Tools, Outbox and Messages Setup, last in the menu. Each user with rights gets the outbox as
-- he has the Fee Deposit, and the setup of the school's mail server as he has the
-- Administrative Details.
INSERT INTO menu (menuid, Name, parentid, roworder)
SELECT 95, 'Outbox', 73, max(roworder) + 1 FROM menu;
INSERT INTO menu (menuid, Name, parentid, roworder)
SELECT 96, 'Messages Setup', 73, max(roworder) + 1 FROM menu;
INSERT INTO userdtl ("user", menu, show)
SELECT DISTINCT d."user", 'Outbox',
       CASE WHEN EXISTS (SELECT 1 FROM userdtl a
                          WHERE a."user" = d."user" AND a.menu = 'Fee Deposit'
                            AND upper(substr(a.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM userdtl d;
INSERT INTO userdtl ("user", menu, show)
SELECT DISTINCT d."user", 'Messages Setup',
       CASE WHEN EXISTS (SELECT 1 FROM userdtl a
                          WHERE a."user" = d."user" AND a.menu = 'Administrative Details'
                            AND upper(substr(a.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM userdtl d;
