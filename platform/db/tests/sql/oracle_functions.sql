# The Oracle built-in functions with their Oracle results.
# name: NVL and NVL2
SELECT NVL(NULL, 0) A, NVL(5, 0) B, NVL2(NULL, 'y', 'n') C, NVL2(1, 'y', 'n') D FROM DUAL
=>
0 | 5 | n | y
/
# name: DECODE picks the first match, default, or NULL
SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro') A, DECODE(9, 1, 'um', 'outro') B, DECODE(9, 1, 'um') C FROM DUAL
=>
dois | outro | NULL
/
# name: DECODE: NULL matches NULL
SELECT DECODE(NULL, NULL, 'nulo', 'valor') A, DECODE(NULL, 1, 'um', 'outro') B, DECODE('', NULL, 'vazio') C FROM DUAL
=>
nulo | outro | vazio
/
# name: DECODE: a NULL bound search value matches a NULL key
# bind K = NULL
# bind S = NULL
SELECT DECODE(:K, :S, 'igual', 'diferente') FROM DUAL
=>
igual
/
# name: DECODE with text parameters, nested, as the report uses it
# bind LIQUIDADOS = 'N'
# bind PENDENTES = 'S'
SELECT DECODE('A','L',10,DECODE(:PENDENTES,'S',DECODE(:LIQUIDADOS,'S',20,0))) V FROM DUAL
=>
0
/
# name: DECODE evaluates a routine key once per row, not once per branch
SELECT DECODE(VELTO_FIN.PKG_TESTE.CONTADA(3), 1, 'a', 2, 'b', 3, 'c', 'd') V FROM DUAL
=>
c
/
SELECT VELTO_FIN.PKG_TESTE.CHAMADAS FROM DUAL
=>
1
/
# name: DECODE with a NULL search still evaluates a routine key once
SELECT DECODE(VELTO_FIN.PKG_TESTE.CONTADA(NULL), 1, 'a', NULL, 'nulo', 'd') V FROM DUAL
=>
nulo
/
SELECT VELTO_FIN.PKG_TESTE.CHAMADAS FROM DUAL
=>
2
/
# name: TO_CHAR of numbers with Oracle formats
SELECT TO_CHAR(5,'09') A, TO_CHAR(1234.5,'FM999G990D00') B, TO_CHAR(0.5,'990.00') C, TO_CHAR(1234,'99') D FROM DUAL
=>
 05 | 1.234,50 |    0.50 | ###
/
# name: TO_CHAR without format
SELECT TO_CHAR(12) A, TO_CHAR(1.25) B, TO_CHAR('txt') C, TO_CHAR(NULL) D FROM DUAL
=>
12 | 1,25 | txt | NULL
/
# name: TO_CHAR of dates
SELECT TO_CHAR(TO_DATE('05/03/2024 14:07:09','DD/MM/YYYY HH24:MI:SS'),'DD/MM/YYYY') A, TO_CHAR(TO_DATE('05/03/2024 14:07:09','DD/MM/YYYY HH24:MI:SS'),'HH24:MI') B, TO_CHAR(TO_DATE('05/03/2024 14:07:09','DD/MM/YYYY HH24:MI:SS'),'HH24:MI:SS') C, TO_CHAR(SYSDATE,'YYYY') D, TO_CHAR(SYSDATE,'MM') E, TO_CHAR(SYSDATE,'DD') F FROM DUAL
=>
05/03/2024 | 14:07 | 14:07:09 | 2024 | 03 | 15
/
# name: TO_DATE gives day numbers
SELECT TO_DATE('01/01/1900','DD/MM/YYYY') A, TO_DATE('15/03/2024 18:00:00','DD/MM/YYYY HH24:MI:SS') B FROM DUAL
=>
2 | 45366.75
/
# name: TO_DATE of a date keeps what the format holds
# bind DATA_BASE = 45366.75
SELECT TO_DATE(:DATA_BASE,'DD/MM/YYYY') FROM DUAL
=>
45366
/
# name: TO_DATE of an impossible month
SELECT TO_DATE('15/13/2024','DD/MM/YYYY') FROM DUAL
=> error ORA-01843: not a valid month
/
# name: TO_DATE of letters
SELECT TO_DATE('abc','DD/MM/YYYY') FROM DUAL
=> error ORA-01858: a non-numeric character was found where a numeric was expected
/
# name: TO_DATE of NULL
SELECT TO_DATE(NULL,'DD/MM/YYYY') FROM DUAL
=>
NULL
/
# name: TO_NUMBER
SELECT TO_NUMBER('42') A, TO_NUMBER(' 10,50 ') B, TO_NUMBER('10.5') C, TO_NUMBER(NULL) D, TO_NUMBER('1.234,5', '9G999D9') E FROM DUAL
=>
42 | 10.5 | 10.5 | NULL | 1234.5
/
# name: TO_NUMBER of a text that is no number
SELECT NVL(TO_NUMBER('12x'), 0) FROM DUAL
=> error ORA-01722: invalid number
/
# name: TRUNC of dates and numbers
SELECT TRUNC(TO_DATE('15/03/2024 18:00','DD/MM/YYYY HH24:MI')) A, TRUNC(SYSDATE, 'MM') B, TRUNC(12.789) C, TRUNC(12.789, 2) D, TRUNC(-12.7) E, TRUNC(1789, -2) F FROM DUAL
=>
45366 | 45352 | 12 | 12.78 | -12 | 1700
/
# name: ROUND half away from zero
SELECT ROUND(2.5) A, ROUND(-2.5) B, ROUND(2.675, 2) C, ROUND(1250, -2) D, ROUND(NULL) E FROM DUAL
=>
3 | -3 | 2.68 | 1300 | NULL
/
# name: SUBSTR with Oracle positions
SELECT SUBSTR('abcdef', 0, 2) A, SUBSTR('abcdef', 1, 2) B, SUBSTR('abcdef', -2) C, SUBSTR('abcdef', -3, 2) D, SUBSTR('abcdef', 10) E, SUBSTR('abcdef', 2, 0) F, SUBSTR('ação', 2, 2) G FROM DUAL
=>
ab | ab | ef | de | NULL | NULL | çã
/
# name: INSTR
SELECT INSTR('banana', 'an') A, INSTR('banana', 'an', 3) B, INSTR('banana', 'an', 1, 2) C, INSTR('banana', 'x') D, INSTR('banana', 'an', -1) E FROM DUAL
=>
2 | 4 | 4 | 0 | 4
/
# name: LPAD and RPAD
SELECT LPAD('7', 3, '0') A, RPAD('ab', 5, '*') B, LPAD('abcdef', 3) C, LPAD('x', 4) D, RPAD('ã', 3, 'ç') E FROM DUAL
=>
007 | ab*** | abc |    x | ãçç
/
# name: GREATEST and LEAST
SELECT GREATEST(3, 7, 5) A, LEAST(3, 7, 5) B, GREATEST('b', 'a') C, GREATEST(1, NULL) D FROM DUAL
=>
7 | 3 | b | NULL
/
# name: ABS, MOD, LENGTH, REPLACE, TRIM
SELECT ABS(-2.5) A, MOD(7, 3) B, MOD(7, 0) C, LENGTH('ação') D, REPLACE('a-b-c', '-') E, REPLACE('a-b', '-', '+') F, TRIM('  x  ') G, LTRIM('xxy', 'x') H, RTRIM('   ') I FROM DUAL
=>
2.5 | 1 | 7 | 4 | abc | a+b | x | y | NULL
/
# name: ADD_MONTHS, LAST_DAY and MONTHS_BETWEEN
SELECT TO_CHAR(ADD_MONTHS(TO_DATE('31/01/2024','DD/MM/YYYY'), 1),'DD/MM/YYYY') A, TO_CHAR(LAST_DAY(SYSDATE),'DD/MM/YYYY') B, MONTHS_BETWEEN(TO_DATE('15/03/2024','DD/MM/YYYY'), TO_DATE('15/01/2024','DD/MM/YYYY')) C FROM DUAL
=>
29/02/2024 | 31/03/2024 | 2
/
# name: numeric text where a number is expected
SELECT ABS('x') FROM DUAL
=> error ORA-01722: invalid number
/
# name: NLS numeric characters can change to the American ones
SELECT ORA_NLS_NUMERIC_CHARACTERS('.,') FROM DUAL
/
SELECT TO_CHAR(1234.5,'FM999G990D00') A, 2.5 || '' B FROM DUAL
=>
1,234.50 | 2.5
/
# name: bad NLS numeric characters
SELECT ORA_NLS_NUMERIC_CHARACTERS('..') FROM DUAL
=> error ORA-12705
/
