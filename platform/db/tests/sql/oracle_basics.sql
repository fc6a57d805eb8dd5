# Pseudo-columns, DUAL, schema words, statements and the NULL rules of Oracle.
# The tests run with the clock fixed at 15/03/2024 10:30:00 and the user velto_user.
# name: DUAL has one row
SELECT DUMMY FROM DUAL
=>
X
/
# name: USER is the signed-on user in upper case, under a quoted alias
select user "USER" from dual
=> columns USER
=>
VELTO_USER
/
# name: SYSDATE is the local date-time as days, named after itself
SELECT SYSDATE, TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') T FROM DUAL
=> columns SYSDATE | T
=>
45366.4375 | 15/03/2024 10:30:00
/
# name: a quoted mixed-case alias keeps its case
SELECT SYSDATE "Data" FROM DUAL
=> columns Data
=>
45366.4375
/
# name: date arithmetic works on day numbers
SELECT TO_CHAR(SYSDATE + 1, 'DD/MM/YYYY') AMANHA, TRUNC(SYSDATE) - TO_DATE('01/03/2024', 'DD/MM/YYYY') DIAS FROM DUAL
=>
16/03/2024 | 14
/
# name: tables live under their schema-qualified names
CREATE TABLE VELTO.CLAUSULA_IN (CHAVE NUMBER NOT NULL, NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(100))
/
INSERT INTO velto.clausula_in (CHAVE, NUMERO) VALUES (2, 10)
/
INSERT INTO Velto.Clausula_In (CHAVE, NUMERO) VALUES (2, 20)
/
INSERT INTO VELTO.CLAUSULA_IN (CHAVE, CARACTER) VALUES (5, 'A')
/
# name: schema-qualified names in any case reach the same table
SELECT C.NUMERO FROM VELTO.CLAUSULA_IN C WHERE C.CHAVE = 2 ORDER BY 1
=>
10
20
/
# name: IN sub-select on the rows of one key
SELECT COUNT(*) N FROM DUAL WHERE 20 IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)
=>
1
/
# name: DELETE without FROM
# bind Chave = 2
DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave
/
SELECT CHAVE, CARACTER FROM VELTO.CLAUSULA_IN
=>
5 | A
/
# name: the empty literal is NULL
SELECT NVL('', 'vazio') V, CASE WHEN '' IS NULL THEN 'nulo' END N FROM DUAL
=>
vazio | nulo
/
# name: a comparison with '' is never true
SELECT COUNT(*) FROM VELTO.CLAUSULA_IN WHERE CARACTER = ''
=>
0
/
# name: concatenation treats NULL as empty text
SELECT 'a' || NULL || 'b' AB, NULL || NULL N, 'x' || '' X FROM DUAL
=>
ab | NULL | x
/
# name: numbers concatenate in Oracle's text, with the decimal comma
SELECT 1 || ' - ' || 'Real' A, 2.50 || '' B, 0.5 || '' C FROM DUAL
=>
1 - Real | 2,5 | ,5
/
# name: concatenation has the precedence of + and -
SELECT 1 + 2 || 3 X FROM DUAL
=>
33
/
# name: LIKE is case-sensitive and * is literal
SELECT CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END UP, CASE WHEN 'abc' LIKE 'a%' THEN 1 ELSE 0 END LOW, CASE WHEN '*BDE*LANGUAGE' LIKE '*BDE*%' THEN 1 ELSE 0 END STAR, CASE WHEN 'X*BDE*' LIKE '*BDE*%' THEN 1 ELSE 0 END INSIDE FROM DUAL
=>
0 | 1 | 1 | 0
/
# name: LIKE with ESCAPE and NOT LIKE
SELECT CASE WHEN '10%' LIKE '10\%' ESCAPE '\' THEN 1 ELSE 0 END E, CASE WHEN 'abc' NOT LIKE 'ab_' THEN 1 ELSE 0 END N FROM DUAL
=>
1 | 0
/
# name: UPPER and LOWER know accented letters
SELECT UPPER('são joão ação') U, LOWER('ÁÉÍÓÚ ÇÃÕ') L FROM DUAL
=>
SÃO JOÃO AÇÃO | áéíóú çãõ
/
# name: division is decimal, as NUMBER division
SELECT 7 / 2 A, 1 / 4 * 2 B FROM DUAL
=>
3.5 | .5
/
# name: division by zero is an error
SELECT 1 / 0 FROM DUAL
=> error ORA-01476: divisor is equal to zero
/
# name: division by NULL is NULL
SELECT 1 / NULL FROM DUAL
=>
NULL
/
# name: MINUS
SELECT 1 A FROM DUAL UNION ALL SELECT 2 FROM DUAL MINUS SELECT 2 FROM DUAL
=>
1
/
# name: comments and parameters in comments
# bind A = 7
SELECT :A /* :B is no parameter here */ X -- nor :C
FROM DUAL
=>
7
/
# name: a switched-off section is inert
# bind A = 1
SELECT 'ok' FROM DUAL WHERE :A = 1 /*VENCIMENTO(R) AND ::B = 2 AND 'x::y' = 'x' VENCIMENTO(R)*/
=>
ok
/
# name: a parameter used several times takes one value
# bind P = 'S'
SELECT CASE WHEN :P = 'S' AND :p = 'S' THEN 'sim' END FROM DUAL
=>
sim
/
# name: double-quoted names are identifiers, never strings
SELECT "NOPE" FROM DUAL
=> error ORA-00904: "NOPE": invalid identifier
/
# name: USER in a condition
CREATE TABLE VELTO_RH.FUNCIONARIO (USERNAME VARCHAR2(30), VISUALIZAR_REGIOES NUMBER)
/
INSERT INTO VELTO_RH.FUNCIONARIO VALUES ('VELTO_USER', 0)
/
INSERT INTO VELTO_RH.FUNCIONARIO VALUES ('OUTRO', 1)
/
SELECT VISUALIZAR_REGIOES FROM VELTO_RH.FUNCIONARIO WHERE USERNAME = USER
=>
0
/
# name: the parked session rows, read with a case-sensitive LIKE and consumed
CREATE TABLE velto.velto_session (name VARCHAR2(100), c_value VARCHAR2(100), n_value NUMBER)
/
INSERT INTO velto.velto_session VALUES ('*BDE*LANGUAGE', '2', 1)
/
INSERT INTO velto.velto_session VALUES ('X*BDE*LANGUAGE', '9', 2)
/
select * from velto.velto_session where name like '*BDE*%' order by n_value
=>
*BDE*LANGUAGE | 2 | 1
/
delete velto.velto_session where name like '*BDE*%'
/
SELECT COUNT(*) FROM VELTO.VELTO_SESSION
=>
1
/
# name: nulls sort last ascending and first descending, as on Oracle
CREATE TABLE NULL_ORDER (K NUMBER, V VARCHAR2(10))
/
INSERT INTO NULL_ORDER (K, V) VALUES (2, 'b')
/
INSERT INTO NULL_ORDER (K, V) VALUES (NULL, 'n')
/
INSERT INTO NULL_ORDER (K, V) VALUES (1, 'a')
/
SELECT V FROM NULL_ORDER ORDER BY K
=>
a
b
n
/
SELECT V FROM NULL_ORDER ORDER BY K DESC
=>
n
b
a
/
