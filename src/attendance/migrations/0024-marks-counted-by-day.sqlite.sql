-- The marks of each day row counted by mark, kept by the database itself as atndtl changes: the
-- school's attendance over weeks is read from a few thousand counts instead of every mark.
CREATE TABLE atncount (
    atnid INTEGER NOT NULL,
    alias TEXT COLLATE NOCASE NOT NULL,
    marks INTEGER NOT NULL,
    PRIMARY KEY (atnid, alias)
);
INSERT INTO atncount (atnid, alias, marks)
SELECT atnid, coalesce(alias, ''), count(*) FROM atndtl WHERE atnid IS NOT NULL
GROUP BY atnid, alias
ON CONFLICT (atnid, alias) DO UPDATE SET marks = atncount.marks + excluded.marks;
CREATE TRIGGER atndtl_counted_in AFTER INSERT ON atndtl WHEN NEW.atnid IS NOT NULL
BEGIN
    INSERT INTO atncount (atnid, alias, marks) VALUES (NEW.atnid, coalesce(NEW.alias, ''), 1)
    ON CONFLICT (atnid, alias) DO UPDATE SET marks = marks + 1;
END;
CREATE TRIGGER atndtl_counted_out AFTER DELETE ON atndtl WHEN OLD.atnid IS NOT NULL
BEGIN
    UPDATE atncount SET marks = marks - 1
    WHERE atnid = OLD.atnid AND alias = coalesce(OLD.alias, '');
    DELETE FROM atncount WHERE atnid = OLD.atnid AND alias = coalesce(OLD.alias, '') AND marks <= 0;
END;
CREATE TRIGGER atndtl_counted_again AFTER UPDATE OF atnid, alias ON atndtl
BEGIN
    UPDATE atncount SET marks = marks - 1
    WHERE atnid = OLD.atnid AND alias = coalesce(OLD.alias, '');
    DELETE FROM atncount WHERE atnid = OLD.atnid AND alias = coalesce(OLD.alias, '') AND marks <= 0;
    INSERT INTO atncount (atnid, alias, marks)
    SELECT NEW.atnid, coalesce(NEW.alias, ''), 1 WHERE NEW.atnid IS NOT NULL
    ON CONFLICT (atnid, alias) DO UPDATE SET marks = marks + 1;
END;
