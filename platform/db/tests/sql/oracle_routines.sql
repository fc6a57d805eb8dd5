# Anonymous blocks, routine calls and SET ROLE.
# name: a block calls the routine with its parameter
# bind empresa = 3.0
BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;
/
select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual
=> columns EMPRESA
=>
3
/
# name: a routine without arguments inside a block
BEGIN VELTO.SET_NLS_PARAMETERS; END;
/
SELECT VELTO.PKG_VELTO.GET_EMPRESA() FROM DUAL
=>
-1
/
# name: a routine reached through a WHERE without an argument list
SELECT COUNT(*) FROM DUAL WHERE -1 = VELTO.PKG_VELTO.GET_EMPRESA
=>
1
/
# name: SET ROLE passes the role and the password
SET ROLE velto_user IDENTIFIED BY "pa'ss"
/
SELECT VELTO.ROLE_ATUAL FROM DUAL
=>
VELTO_USER/pa'ss
/
# name: an error raised by a routine keeps its Oracle text
SELECT VELTO.PKG_TESTE.FALHA FROM DUAL
=> error ORA-20001: Empresa não permitida
/
# name: an unknown package routine is an invalid identifier
SELECT VELTO.PKG_NADA.F(1) FROM DUAL
=> error ORA-00904: "VELTO"."PKG_NADA"."F": invalid identifier
/
# name: a block that is not a call
BEGIN X := 1; END;
=> error ORA-06550
/
