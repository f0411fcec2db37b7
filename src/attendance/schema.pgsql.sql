-- atncount follows every mark written, changed or removed, whatever writes it, one statement's
-- marks at a time; a blank mark is counted under ''.
CREATE FUNCTION atndtl_counted() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('DELETE', 'UPDATE') THEN
        UPDATE atncount c SET marks = c.marks - o.marks
        FROM (SELECT atnid, coalesce(alias, '') AS alias, count(*) AS marks FROM old_marks
              WHERE atnid IS NOT NULL GROUP BY 1, 2) o
        WHERE c.atnid = o.atnid AND c.alias = o.alias;
        DELETE FROM atncount c USING (SELECT DISTINCT atnid FROM old_marks) o
        WHERE c.atnid = o.atnid AND c.marks <= 0;
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        INSERT INTO atncount (atnid, alias, marks)
        SELECT atnid, coalesce(alias, ''), count(*) FROM new_marks WHERE atnid IS NOT NULL
        GROUP BY 1, 2
        ON CONFLICT (atnid, alias) DO UPDATE SET marks = atncount.marks + excluded.marks;
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER atndtl_counted_in AFTER INSERT ON atndtl REFERENCING NEW TABLE AS new_marks
    FOR EACH STATEMENT EXECUTE FUNCTION atndtl_counted();
CREATE TRIGGER atndtl_counted_out AFTER DELETE ON atndtl REFERENCING OLD TABLE AS old_marks
    FOR EACH STATEMENT EXECUTE FUNCTION atndtl_counted();
CREATE TRIGGER atndtl_counted_again AFTER UPDATE ON atndtl
    REFERENCING OLD TABLE AS old_marks NEW TABLE AS new_marks
    FOR EACH STATEMENT EXECUTE FUNCTION atndtl_counted();
