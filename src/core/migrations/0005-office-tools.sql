-- The log of money operations, and the Tools items that restore a backup and show the log.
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
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (88, 'Restore Database', 73, 88);
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (89, 'Audit Log', 73, 89);
-- A menu without a rights row is shown to everyone: each user with rights gets a row for the
-- new items, allowed only to those who may take backups.
INSERT INTO userdtl ("user", menu, show)
SELECT DISTINCT d."user", m.Name,
       CASE WHEN EXISTS (SELECT 1 FROM userdtl b
                          WHERE b."user" = d."user" AND b.menu = 'Backup Database'
                            AND upper(substr(b.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM userdtl d, menu m
 WHERE m.menuid IN (88, 89);
