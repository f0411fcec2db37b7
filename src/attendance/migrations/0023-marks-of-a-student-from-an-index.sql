-- A student's marks are counted by day and mark from an index alone; it begins as the index it
-- replaces did, so what that one served it serves.
CREATE INDEX atndtl_enrolno_marks ON atndtl (enrolno, atnid, alias);
DROP INDEX atndtl_enrolno;
