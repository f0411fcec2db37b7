-- The attendance details print each student's enrolment number and class-section, grouped by
-- class; the work table keeps them with each printed line.
ALTER TABLE atndisplay ADD COLUMN enrolno TEXT COLLATE NOCASE;
ALTER TABLE atndisplay ADD COLUMN class TEXT COLLATE NOCASE;
ALTER TABLE atndisplay ADD COLUMN classorder INTEGER;
