-- Masters, Import Teachers and Transport Details, Import Stoppages: menu items of their own,
-- given to each user with rights as he has the master they fill.
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (93, 'Import Teachers', 7, 93);
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (94, 'Import Stoppages', 11, 94);
INSERT INTO userdtl ("user", menu, show)
SELECT DISTINCT d."user", 'Import Teachers',
       CASE WHEN EXISTS (SELECT 1 FROM userdtl a
                          WHERE a."user" = d."user" AND a.menu = 'Teachers'' Details'
                            AND upper(substr(a.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM userdtl d;
INSERT INTO userdtl ("user", menu, show)
SELECT DISTINCT d."user", 'Import Stoppages',
       CASE WHEN EXISTS (SELECT 1 FROM userdtl a
                          WHERE a."user" = d."user" AND a.menu = 'Stoppage Details'
                            AND upper(substr(a.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM userdtl d;
