-- A session's valid receipts are summed by installment from an index alone; it begins as the
-- index it replaces did, so what that one served it serves.
CREATE INDEX feemast_session_paid ON feemast (Session, breakupid, cancelled, total, Latefee);
DROP INDEX feemast_session;
-- The few cancelled receipts are found without reading them all.
CREATE INDEX feemast_cancelled ON feemast (cancelled);
