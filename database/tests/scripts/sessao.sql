-- Session routines: current company, permitted companies, NLS, user.
INSERT INTO "VELTO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM'), (2, 'DOIS'), (3, 'TRÊS');
INSERT INTO "VELTO_RH.FUNCIONARIO" (USERNAME, VISUALIZAR_REGIOES, ACESSO_TODAS_EMPRESAS) VALUES
  ('VELTO', 1, 1), ('VENDEDOR', 0, 0);
INSERT INTO "VELTO.EMPRESA_USUARIO" (USUARIO, CODIGO_EMPRESA) VALUES ('VENDEDOR', 2), ('VENDEDOR', 9);

-- case: the signed-on user
SELECT "VELTO.SESSION_USER"();
> VELTO
-- case: an unrestricted user sees every company
SELECT CODIGO_EMPRESA FROM "VELTO.EMPRESAS_PERMITIDAS" ORDER BY 1;
> 1
> 2
> 3
SELECT "VELTO.PERMISSAO_EMPRESA"(1), "VELTO.PERMISSAO_EMPRESA"(9), "VELTO.PERMISSAO_EMPRESA"(NULL), "VELTO.PERMISSAO_EMPRESA"(1.5);
> 1|0|0|0
-- case: no current company until one is set
SELECT "VELTO.PKG_VELTO.GET_EMPRESA"();
> 0
SELECT "VELTO.PKG_VELTO.SET_EMPRESA"(3);
> NULL
SELECT "VELTO.PKG_VELTO.GET_EMPRESA"();
> 3
-- case: an unknown company is refused and the current one stays
SELECT "VELTO.PKG_VELTO.SET_EMPRESA"(9);
! ORA-20002: Empresa 9 não cadastrada.
SELECT "VELTO.PKG_VELTO.SET_EMPRESA"(NULL);
! ORA-20002
SELECT "VELTO.PKG_VELTO.SET_EMPRESA"('abc');
! ORA-01722
SELECT "VELTO.PKG_VELTO.GET_EMPRESA"();
> 3
-- case: a procedure cannot be hidden in a view or trigger
@sqlite-only
CREATE VIEW V_SET AS SELECT "VELTO.PKG_VELTO.SET_EMPRESA"(1) X;
@sqlite-only
SELECT * FROM V_SET;
! unsafe use
-- case: NLS parameters are set for the session only
SELECT "VELTO.NLS_PARAMETRO"('nls_date_format');
> NULL
SELECT "VELTO.SET_NLS_PARAMETERS"();
> NULL
SELECT "VELTO.NLS_PARAMETRO"('nls_date_format'), "VELTO.NLS_PARAMETRO"('NLS_NUMERIC_CHARACTERS');
> DD/MM/YYYY|,.

-- A restricted user on a second connection: only its own companies, its own session.
@connect vend VENDEDOR
SELECT "VELTO.SESSION_USER"(), "VELTO.PKG_VELTO.GET_EMPRESA"(), "VELTO.NLS_PARAMETRO"('NLS_DATE_FORMAT');
> VENDEDOR|0|NULL
-- company 9 is granted but does not exist: not listed
SELECT CODIGO_EMPRESA FROM "VELTO.EMPRESAS_PERMITIDAS";
> 2
SELECT "VELTO.PERMISSAO_EMPRESA"(1), "VELTO.PERMISSAO_EMPRESA"(2);
> 0|1
SELECT "VELTO.PKG_VELTO.SET_EMPRESA"(1);
! ORA-20003: Usuário VENDEDOR sem permissão para a empresa 1.
SELECT "VELTO.PKG_VELTO.SET_EMPRESA"(2.0);
> NULL
SELECT "VELTO.PKG_VELTO.GET_EMPRESA"();
> 2
@use main
SELECT "VELTO.PKG_VELTO.GET_EMPRESA"();
> 3

-- A user with no employee row and no grants sees nothing.
@connect anon NINGUEM
SELECT COUNT(*) FROM "VELTO.EMPRESAS_PERMITIDAS";
> 0
