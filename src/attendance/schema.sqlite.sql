-- atncount follows every mark written, changed or removed, whatever writes it; a blank mark is
-- counted under ''.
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
