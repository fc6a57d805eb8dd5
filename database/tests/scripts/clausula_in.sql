-- VELTO.CLAUSULA_IN is private to each session and converts the text values it is given
-- into its columns' types (numbers with a decimal comma or point, dates dd/mm/yyyy).
-- The server converts dates dd/mm/yyyy and numbers with a decimal point only.
@sqlite-only
INSERT INTO "VELTO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (2, '1'), (2, '12,5'), (2, 3), (2, '1.234,5');
INSERT INTO "VELTO.CLAUSULA_IN" (CHAVE, DATA) VALUES (6, '15/03/2024'), (6, '15/03/2024 12:00:00');
INSERT INTO "VELTO.CLAUSULA_IN" (CHAVE, CARACTER) VALUES (5, 'F'), (5, '12');
@sqlite-only
SELECT CHAVE, NUMERO, typeof(NUMERO) FROM "VELTO.CLAUSULA_IN" WHERE CHAVE = 2 ORDER BY NUMERO;
> 2|1|integer
> 2|3|integer
> 2|12.5|real
> 2|1234.5|real
SELECT DATA = D('2024-03-15'), DATA = D('2024-03-15 12:00') FROM "VELTO.CLAUSULA_IN" WHERE CHAVE = 6 ORDER BY DATA;
> 1|0
> 0|1
@sqlite-only
SELECT CARACTER, typeof(CARACTER) FROM "VELTO.CLAUSULA_IN" WHERE CHAVE = 5 ORDER BY 1;
> 12|text
> F|text
-- case: values that cannot be converted are refused and nothing is inserted
INSERT INTO "VELTO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (3, '7'), (3, 'sete');
! ORA-01722: invalid number
INSERT INTO "VELTO.CLAUSULA_IN" (CHAVE, DATA) VALUES (3, '31/02/2024');
! ORA-01861
SELECT COUNT(*) FROM "VELTO.CLAUSULA_IN" WHERE CHAVE = 3;
> 0
-- case: another session does not see these rows and has its own
@connect outra VELTO
SELECT COUNT(*) FROM "VELTO.CLAUSULA_IN";
> 0
INSERT INTO "VELTO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (2, 99);
@use main
SELECT COUNT(*) FROM "VELTO.CLAUSULA_IN" WHERE NUMERO = 99;
> 0
@sqlite-only
SELECT COUNT(*) FROM "VELTO.CLAUSULA_IN" WHERE CHAVE = 2;
> 4
-- case: the table is temporary: it does not exist in the database file
@sqlite-only
SELECT COUNT(*) FROM sqlite_schema WHERE name = 'VELTO.CLAUSULA_IN';
> 0
@sqlite-only
SELECT COUNT(*) FROM sqlite_temp_schema WHERE name = 'VELTO.CLAUSULA_IN';
> 1
