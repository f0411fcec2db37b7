-- Rows kept in the order they were written now carry that order in a column of their own,
-- which both engines can sort by.
ALTER TABLE menu ADD COLUMN roworder INTEGER;
UPDATE menu SET roworder = rowid;
ALTER TABLE syllabus ADD COLUMN roworder INTEGER;
UPDATE syllabus SET roworder = rowid;
ALTER TABLE grademaster ADD COLUMN seq INTEGER;
UPDATE grademaster SET seq = (SELECT count(*) FROM grademaster g WHERE g.rowid <= grademaster.rowid);
ALTER TABLE divmaster ADD COLUMN seq INTEGER;
UPDATE divmaster SET seq = (SELECT count(*) FROM divmaster d WHERE d.rowid <= divmaster.rowid);
-- The attendance printout's rows belong to a print run and keep their order within it.
ALTER TABLE atndisplay ADD COLUMN runid INTEGER;
ALTER TABLE atndisplay ADD COLUMN seq INTEGER;
CREATE INDEX IF NOT EXISTS atndisplay_runid ON atndisplay (runid, seq);
