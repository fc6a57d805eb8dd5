# SQLite errors in Oracle's codes and texts.
CREATE TABLE VELTO_FIN.CLIENTE (CODIGO_CLIENTE NUMBER PRIMARY KEY, NOME VARCHAR2(60) NOT NULL, CGC VARCHAR2(20) UNIQUE)
/
INSERT INTO VELTO_FIN.CLIENTE VALUES (1, 'Um', '111')
/
# name: missing table
SELECT * FROM VELTO_FIN.NADA
=> error ORA-00942: table or view does not exist
/
# name: missing column
SELECT C.NADA FROM VELTO_FIN.CLIENTE C
=> error ORA-00904: "C"."NADA": invalid identifier
/
# name: syntax error
SELECT FROM WHERE
=> error ORA-00933: SQL command not properly ended
/
# name: unique constraint
INSERT INTO VELTO_FIN.CLIENTE VALUES (2, 'Dois', '111')
=> error ORA-00001: unique constraint (VELTO_FIN.CLIENTE.CGC) violated
/
# name: primary key
INSERT INTO VELTO_FIN.CLIENTE VALUES (1, 'Outro', '222')
=> error ORA-00001: unique constraint
/
# name: NOT NULL
INSERT INTO VELTO_FIN.CLIENTE (CODIGO_CLIENTE) VALUES (3)
=> error ORA-01400: cannot insert NULL into ("VELTO_FIN"."CLIENTE"."NOME")
/
# name: the empty text is NULL for NOT NULL too
INSERT INTO VELTO_FIN.CLIENTE (CODIGO_CLIENTE, NOME) VALUES (3, '')
=> error ORA-01400
/
# name: unknown function
SELECT NADA(1) FROM DUAL
=> error ORA-00904: "NADA": invalid identifier
/
# name: too many values
INSERT INTO VELTO_FIN.CLIENTE VALUES (4, 'x', 'y', 'z')
=> error ORA-00913: too many values
/
# name: not enough values
INSERT INTO VELTO_FIN.CLIENTE VALUES (4, 'x')
=> error ORA-00947: not enough values
/
# name: wrong number of arguments
SELECT SUBSTR('x') FROM DUAL
=> error ORA-00909: invalid number of arguments
/
# name: unterminated literal
SELECT 'abc FROM DUAL
=> error ORA-01756: quoted string not properly terminated
/
# name: unterminated comment
SELECT 1 FROM DUAL /* nunca fecha
=> error ORA-01742: comment not properly terminated
/
