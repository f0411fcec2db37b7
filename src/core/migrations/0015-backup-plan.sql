-- The school's own backups: taken when the program closes, the newest few kept, a reminder at
-- login when none is recent.
CREATE TABLE backupplan (
    automatic  INTEGER NOT NULL DEFAULT 1,
    everydays  INTEGER NOT NULL DEFAULT 1,
    keepcount  INTEGER NOT NULL DEFAULT 10,
    folder     TEXT,
    lastbackup TEXT
);
INSERT INTO backupplan (automatic, everydays, keepcount) VALUES (1, 1, 10);
