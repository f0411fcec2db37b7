-- The school's classes, in the order every class list shows them.
INSERT INTO class (class, sortorder) VALUES ('NURSERY', 1);
INSERT INTO class (class, sortorder) VALUES ('LKG', 2);
INSERT INTO class (class, sortorder) VALUES ('UKG', 3);
INSERT INTO class (class, sortorder) VALUES ('I', 4);
INSERT INTO class (class, sortorder) VALUES ('II', 5);
INSERT INTO class (class, sortorder) VALUES ('III', 6);
INSERT INTO class (class, sortorder) VALUES ('IV', 7);
INSERT INTO class (class, sortorder) VALUES ('V', 8);
INSERT INTO class (class, sortorder) VALUES ('VI', 9);
INSERT INTO class (class, sortorder) VALUES ('VII', 10);
INSERT INTO class (class, sortorder) VALUES ('VIII', 11);
INSERT INTO class (class, sortorder) VALUES ('IX', 12);
INSERT INTO class (class, sortorder) VALUES ('X', 13);
INSERT INTO class (class, sortorder) VALUES ('XI', 14);
INSERT INTO class (class, sortorder) VALUES ('XII', 15);
