-- Delivered attendance codes: present and absent. permanent 'Y' keeps them from being
-- changed or deleted on the code screen.
INSERT INTO codelist (codeid, name, alias, permanent, charge) VALUES (1, 'PRESENT', 'P', 'Y', 0);
INSERT INTO codelist (codeid, name, alias, permanent, charge) VALUES (2, 'ABSENT', 'A', 'Y', 1);
