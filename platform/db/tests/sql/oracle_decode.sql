# name: only the chosen branch runs (constant error elsewhere)
SELECT DECODE(1, 1, 'ok', TO_NUMBER('x')) FROM DUAL
=>
ok
/
# name: only the chosen branch runs (bound error elsewhere)
# bind P = 'S'
# bind X = 'abc'
SELECT DECODE(:P, 'S', 'ok', TO_NUMBER(:X)) FROM DUAL
=>
ok
/
