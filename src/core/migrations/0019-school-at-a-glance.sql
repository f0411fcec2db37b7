-- The principal's one-page view of the school, last under Reports (General): the rows after it
-- move down one place. Its right is given only on purpose, so no user gets a rights row for it
-- here: a missing row means not granted.
UPDATE menu SET roworder = roworder + 1 WHERE roworder > 74;
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (92, 'School at a Glance', 44, 75);
-- The school's attendance of a month is counted by day row and mark from an index alone.
CREATE INDEX atndtl_atnid_alias ON atndtl (atnid, alias);
