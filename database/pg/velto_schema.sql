-- VELTO database on a PostgreSQL server (with the orafce extension).
-- The same tables as the SQLite schema (database/schema/velto_schema.sql), in real
-- schemas: VELTO_FIN.TITULO_RECEBER is the table titulo_receber of the schema velto_fin.
-- Dates are orafce's Oracle DATE (a timestamp to the second), amounts numeric(15,2),
-- texts varchar2. The session's search path puts orafce's schema ahead of the catalogue,
-- so DATE below is Oracle's DATE. Run by `velto-db create` on an empty database.
CREATE EXTENSION IF NOT EXISTS orafce;
SET search_path = velto_dialect, oracle, pg_catalog, public;
-- Oracle's date arithmetic and conversions that orafce leaves to the catalogue: the
-- engine puts this schema first on the session's search path.
CREATE SCHEMA velto_dialect;
-- date - date: days (with the time as the fraction)
CREATE FUNCTION velto_dialect.dias_entre(timestamp, timestamp) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(epoch FROM $1 OPERATOR(pg_catalog.-) $2)::double precision / 86400 $$;
-- (no timestamp - timestamp operator: orafce's own date arithmetic relies on the
-- catalogue's; a difference of plain timestamps is an interval, which TRUNC and ROUND
-- below read as days)
-- a date given as text ('dd/mm/yyyy') on either side
CREATE FUNCTION velto_dialect.dias_entre(text, timestamp) RETURNS double precision
LANGUAGE sql STABLE STRICT AS $$ SELECT velto_dialect.dias_entre($1::timestamp, $2) $$;
CREATE FUNCTION velto_dialect.dias_entre(timestamp, text) RETURNS double precision
LANGUAGE sql STABLE STRICT AS $$ SELECT velto_dialect.dias_entre($1, $2::timestamp) $$;
CREATE OPERATOR velto_dialect.- (LEFTARG = text, RIGHTARG = timestamp,
                                 FUNCTION = velto_dialect.dias_entre);
CREATE OPERATOR velto_dialect.- (LEFTARG = timestamp, RIGHTARG = text,
                                 FUNCTION = velto_dialect.dias_entre);
-- date + days, date - days
CREATE FUNCTION velto_dialect.mais_dias(timestamp, numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 + $2 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.mais_dias(numeric, timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($2 + $1 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.menos_dias(timestamp, numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 - $2 * interval '1 day')::timestamp(0) $$;
CREATE OPERATOR velto_dialect.+ (LEFTARG = timestamp, RIGHTARG = numeric,
                                 FUNCTION = velto_dialect.mais_dias);
-- whole numbers and doubles too, so that no operator is ambiguous with orafce's
CREATE FUNCTION velto_dialect.mais_dias(timestamp, bigint) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 + $2 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.mais_dias(timestamp, integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 + $2 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.mais_dias(timestamp, double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 + $2 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.menos_dias(timestamp, bigint) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 - $2 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.menos_dias(timestamp, integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 - $2 * interval '1 day')::timestamp(0) $$;
CREATE FUNCTION velto_dialect.menos_dias(timestamp, double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 - $2 * interval '1 day')::timestamp(0) $$;
CREATE OPERATOR velto_dialect.+ (LEFTARG = timestamp, RIGHTARG = bigint,
                                 FUNCTION = velto_dialect.mais_dias);
CREATE OPERATOR velto_dialect.+ (LEFTARG = timestamp, RIGHTARG = integer,
                                 FUNCTION = velto_dialect.mais_dias);
CREATE OPERATOR velto_dialect.+ (LEFTARG = timestamp, RIGHTARG = double precision,
                                 FUNCTION = velto_dialect.mais_dias);
CREATE OPERATOR velto_dialect.- (LEFTARG = timestamp, RIGHTARG = bigint,
                                 FUNCTION = velto_dialect.menos_dias);
CREATE OPERATOR velto_dialect.- (LEFTARG = timestamp, RIGHTARG = integer,
                                 FUNCTION = velto_dialect.menos_dias);
CREATE OPERATOR velto_dialect.- (LEFTARG = timestamp, RIGHTARG = double precision,
                                 FUNCTION = velto_dialect.menos_dias);
CREATE OPERATOR velto_dialect.+ (LEFTARG = numeric, RIGHTARG = timestamp,
                                 FUNCTION = velto_dialect.mais_dias);
CREATE OPERATOR velto_dialect.- (LEFTARG = timestamp, RIGHTARG = numeric,
                                 FUNCTION = velto_dialect.menos_dias);
-- TO_DATE of a date: through its text in the session's date format, as Oracle does
CREATE FUNCTION velto_dialect.to_date(timestamp, text) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $$ SELECT oracle.to_date(to_char($1, 'DD/MM/YYYY'), $2) $$;
CREATE FUNCTION velto_dialect.trunc(interval) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc(extract(epoch FROM $1) / 86400) $$;
CREATE FUNCTION velto_dialect.round(interval) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(extract(epoch FROM $1) / 86400) $$;

CREATE SCHEMA velto;
CREATE SCHEMA velto_fin;
CREATE SCHEMA velto_fis;
CREATE SCHEMA velto_ger;
CREATE SCHEMA velto_ven;
CREATE SCHEMA velto_mat;
CREATE SCHEMA velto_rh;

-- ---------------------------------------------------------------- VELTO
CREATE TABLE velto.velto_session (
    name    varchar2(4000),
    c_value varchar2(4000),
    n_value numeric
);
CREATE INDEX velto_session_i1 ON velto.velto_session (name);

-- Database settings (role passwords as salted hashes, never in the clear).
CREATE TABLE velto.configuracao (
    CHAVE varchar2(4000) PRIMARY KEY,
    VALOR varchar2(4000)
);

-- Companies each user may see (users with FUNCIONARIO.ACESSO_TODAS_EMPRESAS = 1 see all).
CREATE TABLE velto.empresa_usuario (
    USUARIO        varchar2(4000) NOT NULL,
    CODIGO_EMPRESA INTEGER NOT NULL,
    PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- ---------------------------------------------------------------- VELTO_FIS
CREATE TABLE velto_fis.empresa (
    CODIGO_EMPRESA INTEGER PRIMARY KEY,
    RAZAO_SOCIAL   varchar2(4000),
    NOME_FANTASIA  varchar2(4000),
    CGC            varchar2(4000),
    LOGOTIPO       bytea
);

CREATE TABLE velto_fis.inconsistencia_contabilizacao (
    CODIGO_EMPRESA INTEGER,
    DATA           DATE,
    CHAVE          numeric,
    ESPECIE        varchar2(4000),
    DOCUMENTO      varchar2(4000),
    DESCRICAO_ERRO varchar2(4000)
);

-- Chart of accounts and the online accounting posting. A posting that the checks
-- refuse fails with a CTB_ONLINE error and leaves its problems in the session's
-- pending list (see VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL).
CREATE TABLE velto_fis.plano_contas (
    CODIGO_EMPRESA INTEGER NOT NULL,
    CONTA          varchar2(4000) NOT NULL,
    DESCRICAO      varchar2(4000),
    PRIMARY KEY (CODIGO_EMPRESA, CONTA)
);

CREATE TABLE velto_fis.lancamento_contabil (
    SEQUENCIAL_LANCAMENTO INTEGER PRIMARY KEY,
    CODIGO_EMPRESA        INTEGER,
    DATA                  DATE,
    CHAVE                 numeric,
    ESPECIE               varchar2(4000),
    DOCUMENTO             varchar2(4000),
    CONTA_DEBITO          varchar2(4000),
    CONTA_CREDITO         varchar2(4000),
    VALOR                 numeric(15,2)
);

-- (the posting check is a trigger function, in velto_routines.sql)

-- ---------------------------------------------------------------- VELTO_GER
CREATE TABLE velto_ger.objeto_custo (
    CODIGO_OBJETO_CUSTO INTEGER PRIMARY KEY,
    DESCRICAO           varchar2(4000)
);

-- ---------------------------------------------------------------- VELTO_VEN
CREATE TABLE velto_ven.entidade (
    ID_ENTIDADE INTEGER PRIMARY KEY,
    NOME        varchar2(4000),
    CONTATO     varchar2(4000)
);

-- TIPO_AGRUPAMENTO: 0 wholesale ("Atacado"), 1 retail ("Varejo").
CREATE TABLE velto_ven.agrupamento_agente (
    CODIGO_REPRESENTANTE INTEGER PRIMARY KEY,
    TIPO_AGRUPAMENTO     INTEGER
);

-- ---------------------------------------------------------------- VELTO_MAT
-- SITUACAO: 'N' normal, 'C' cancelled, 'R' returned.
CREATE TABLE velto_mat.nota_saida (
    SEQUENCIAL_NOTA_SAIDA INTEGER PRIMARY KEY,
    CODIGO_EMPRESA        INTEGER,
    NUMERO_NOTA           INTEGER,
    DATA_EMISSAO          DATE,
    VALOR                 numeric(15,2),
    SITUACAO              varchar2(4000) DEFAULT 'N'
);

-- ---------------------------------------------------------------- VELTO_RH
CREATE TABLE velto_rh.funcionario (
    CODIGO_FUNCIONARIO    INTEGER PRIMARY KEY,
    USERNAME              varchar2(4000) UNIQUE,
    NOME                  varchar2(4000),
    VISUALIZAR_REGIOES    INTEGER DEFAULT 0,
    ACESSO_TODAS_EMPRESAS INTEGER DEFAULT 0
);

-- ---------------------------------------------------------------- VELTO_FIN
CREATE TABLE velto_fin.banco (
    CODIGO_BANCO INTEGER PRIMARY KEY,
    NOME         varchar2(4000)
);

CREATE TABLE velto_fin.factoring (
    CODIGO_FACTORING INTEGER PRIMARY KEY,
    NOME             varchar2(4000)
);

CREATE TABLE velto_fin.indice (
    CODIGO_INDICE INTEGER PRIMARY KEY,
    DESCRICAO     varchar2(4000)
);

-- Quotation of an index on a date: one unit of the index is worth VALOR.
CREATE TABLE velto_fin.movimento_indice (
    CODIGO_INDICE INTEGER NOT NULL,
    DATA          DATE NOT NULL,
    VALOR         numeric(15,6),
    PRIMARY KEY (CODIGO_INDICE, DATA)
);

CREATE TABLE velto_fin.regiao_venda (
    SEQUENCIAL_REGIAO_VENDA INTEGER PRIMARY KEY,
    NOME                    varchar2(4000)
);

CREATE TABLE velto_fin.regiao_usuario (
    SEQUENCIAL_REGIAO_VENDA INTEGER NOT NULL,
    USUARIO                 varchar2(4000) NOT NULL,
    PRIMARY KEY (USUARIO, SEQUENCIAL_REGIAO_VENDA)
);

CREATE TABLE velto_fin.representante (
    CODIGO_REPRESENTANTE INTEGER PRIMARY KEY,
    RAZAO_SOCIAL         varchar2(4000),
    CGC_CPF              varchar2(4000)
);

CREATE TABLE velto_fin.regiao_representante (
    SEQUENCIAL_REGIAO_VENDA INTEGER NOT NULL,
    CODIGO_REPRESENTANTE    INTEGER NOT NULL,
    PRIMARY KEY (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE)
);
CREATE INDEX regiao_representante_i1
    ON velto_fin.regiao_representante (CODIGO_REPRESENTANTE);

CREATE TABLE velto_fin.tipo_cliente (
    SEQUENCIAL_TIPO_CLIENTE INTEGER PRIMARY KEY,
    CODIGO_TIPO_CLIENTE     INTEGER UNIQUE,
    DESCRICAO               varchar2(4000)
);

CREATE TABLE velto_fin.cliente (
    CODIGO_CLIENTE          INTEGER PRIMARY KEY,
    ID_ENTIDADE             INTEGER,
    RAZAO_SOCIAL            varchar2(4000),
    NOME_FANTAZIA           varchar2(4000),
    FONE                    varchar2(4000),
    CGC                     varchar2(4000),
    CGC_MATRIZ              varchar2(4000),
    SEQUENCIAL_REGIAO_VENDA INTEGER,
    SEQUENCIAL_TIPO_CLIENTE INTEGER,
    CODIGO_REPRESENTANTE    INTEGER,
    LIMITE_CREDITO          numeric(15,2)
);
CREATE INDEX cliente_i1 ON velto_fin.cliente (CGC);
CREATE INDEX cliente_i2 ON velto_fin.cliente (CGC_MATRIZ);
CREATE INDEX cliente_i3 ON velto_fin.cliente (SEQUENCIAL_REGIAO_VENDA);

CREATE TABLE velto_fin.cliente_representante (
    CODIGO_CLIENTE       INTEGER NOT NULL,
    CODIGO_REPRESENTANTE INTEGER NOT NULL,
    PRIMARY KEY (CODIGO_CLIENTE, CODIGO_REPRESENTANTE)
);
CREATE INDEX cliente_representante_i1
    ON velto_fin.cliente_representante (CODIGO_REPRESENTANTE);

CREATE TABLE velto_fin.especie_cobranca (
    ID_ESPECIE_COBRANCA INTEGER PRIMARY KEY,
    DESCRICAO           varchar2(4000)
);

CREATE TABLE velto_fin.especie_titulo (
    SEQUENCIAL_ESPECIE_TITULO INTEGER PRIMARY KEY,
    CODIGO_ESPECIE            varchar2(4000),
    DESCRICAO                 varchar2(4000)
);

-- TIPO: 'D' receipt in money or deposit, 'F' settled by invoice, 'N' cancellation
-- (no money received), 'CD' credit or devolution.
CREATE TABLE velto_fin.tipo_baixa (
    CODIGO_TIPO_BAIXA INTEGER PRIMARY KEY,
    DESCRICAO         varchar2(4000),
    TIPO              varchar2(4000)
);

-- Collection instructions. ATUALIZA_TITULO = 1: the instruction changes the amount due.
-- CAMPO_MODIFICACAO: 'A' abatement (reduces the amount due), 'V' value (adds to the
-- face value), 'D' due date (no amount). TIPO_MODIFICACAO: 'A' applies the amount,
-- 'S' reverses it; empty counts as 'A'.
CREATE TABLE velto_fin.instrucao_cobranca (
    CODIGO_INSTRUCAO_COBRANCA INTEGER PRIMARY KEY,
    DESCRICAO                 varchar2(4000),
    TIPO_MODIFICACAO          varchar2(4000),
    CAMPO_MODIFICACAO         varchar2(4000),
    ATUALIZA_TITULO           INTEGER DEFAULT 0
);

-- Financial parameters, one row per company. The rates are percentages: fine once
-- (after DIAS_CARENCIA days late), interest per day late, discount before the due date.
CREATE TABLE velto_fin.parametros (
    CODIGO_EMPRESA              INTEGER PRIMARY KEY,
    INSTRUCAO_INTEGRAL_DEPOSITO INTEGER,
    CODIGO_INSTRUCAO_INTEGRAL   INTEGER,
    CODIGO_INSTRUCAO_PARCIAL    INTEGER,
    INSTRUCAO_PARCIAL_DEPOSITO  INTEGER,
    CODIGO_BONIFICACAO          INTEGER,
    CLASSIFICACAO_COM_ENVIO     INTEGER,
    CLASSIFICACAO_SEM_ENVIO     INTEGER,
    PERCENTUAL_MULTA            numeric(7,4) DEFAULT 0,
    PERCENTUAL_MORA_DIA         numeric(7,4) DEFAULT 0,
    PERCENTUAL_DESCONTO         numeric(7,4) DEFAULT 0,
    DIAS_CARENCIA               INTEGER DEFAULT 0
);

CREATE TABLE velto_fin.bordero (
    SEQUENCIAL_BORDERO INTEGER PRIMARY KEY,
    CODIGO_EMPRESA     INTEGER,
    CODIGO_CARTEIRA    INTEGER,
    TAXA               numeric(7,4),
    CODIGO_BANCO       INTEGER,
    CODIGO_FACTORING   INTEGER,
    DATA               DATE
);
CREATE INDEX bordero_i1 ON velto_fin.bordero (CODIGO_EMPRESA);

-- ORIGEM: 'A' advance, 'T' contract, 'O' conversion, 'D' sundry, 'F' invoicing,
-- 'P' forecast. VALOR is in units of the index CODIGO_INDICE (1: currency).
CREATE TABLE velto_fin.titulo_receber (
    SEQUENCIAL_TITULO_RECEBER INTEGER PRIMARY KEY,
    SEQUENCIAL_ESPECIE_TITULO INTEGER,
    NUMERO_TITULO             varchar2(4000),
    CODIGO_EMPRESA            INTEGER,
    CODIGO_EMPRESA_LOCAL      INTEGER,
    DATA_EMISSAO              DATE,
    DATA_VENCIMENTO           DATE,
    DATA_VENCIMENTO_ORIGINAL  DATE,
    CODIGO_BANCO              INTEGER,
    CODIGO_CLIENTE            INTEGER,
    CODIGO_REPRESENTANTE      INTEGER,
    ID_ESPECIE_COBRANCA       INTEGER,
    VALOR                     numeric(15,2),
    SEQUENCIAL_BORDERO        INTEGER,
    CODIGO_OBJETO_CUSTO       INTEGER,
    CODIGO_INDICE             INTEGER DEFAULT 1,
    DATA_BAIXA                DATE,
    DATA_BAIXA_PERDA          DATE,
    ORIGEM                    varchar2(4000),
    CODIGO_TIPO_BAIXA         INTEGER DEFAULT 0   -- 0 while the title is not written off
);
CREATE INDEX titulo_receber_i1 ON velto_fin.titulo_receber (CODIGO_CLIENTE);
CREATE INDEX titulo_receber_i2
    ON velto_fin.titulo_receber (CODIGO_EMPRESA, DATA_VENCIMENTO);
CREATE INDEX titulo_receber_i3 ON velto_fin.titulo_receber (SEQUENCIAL_BORDERO);
CREATE INDEX titulo_receber_i4
    ON velto_fin.titulo_receber (CODIGO_EMPRESA, DATA_EMISSAO);
CREATE INDEX titulo_receber_i5 ON velto_fin.titulo_receber (DATA_BAIXA);

CREATE TABLE velto_fin.recebimento_titulo (
    SEQUENCIAL_RECEBIMENTO    INTEGER PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL,
    DATA                      DATE,
    CODIGO_TIPO_BAIXA         INTEGER,
    VALOR_BRUTO               numeric(15,2),
    ACRESCIMO1                numeric(15,2),
    ACRESCIMO2                numeric(15,2),
    DESCONTO1                 numeric(15,2),
    DESCONTO2                 numeric(15,2),
    VALOR_LIQUIDO             numeric(15,2)
);
CREATE INDEX recebimento_titulo_i1
    ON velto_fin.recebimento_titulo (SEQUENCIAL_TITULO_RECEBER, DATA);
CREATE INDEX recebimento_titulo_i2 ON velto_fin.recebimento_titulo (DATA);

CREATE TABLE velto_fin.recebimento_titulo_cheque (
    SEQUENCIAL_RECEBIMENTO    INTEGER PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL,
    NUMERO_CHEQUE             varchar2(4000),
    DATA                      DATE,
    CODIGO_TIPO_BAIXA         INTEGER,
    VALOR_BRUTO               numeric(15,2),
    ACRESCIMO1                numeric(15,2),
    ACRESCIMO2                numeric(15,2),
    DESCONTO1                 numeric(15,2),
    DESCONTO2                 numeric(15,2),
    VALOR_LIQUIDO             numeric(15,2)
);
CREATE INDEX recebimento_titulo_cheque_i1
    ON velto_fin.recebimento_titulo_cheque (SEQUENCIAL_TITULO_RECEBER, DATA);
CREATE INDEX recebimento_titulo_cheque_i2
    ON velto_fin.recebimento_titulo_cheque (DATA);

CREATE TABLE velto_fin.recebimento_fatura (
    SEQUENCIAL_RECEBIMENTO    INTEGER PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL,
    NUMERO_FATURA             varchar2(4000),
    DATA                      DATE,
    CODIGO_TIPO_BAIXA         INTEGER,
    VALOR_BRUTO               numeric(15,2),
    ACRESCIMO1                numeric(15,2),
    ACRESCIMO2                numeric(15,2),
    DESCONTO1                 numeric(15,2),
    DESCONTO2                 numeric(15,2),
    VALOR_LIQUIDO             numeric(15,2)
);
CREATE INDEX recebimento_fatura_i1
    ON velto_fin.recebimento_fatura (SEQUENCIAL_TITULO_RECEBER, DATA);
CREATE INDEX recebimento_fatura_i2 ON velto_fin.recebimento_fatura (DATA);

-- COMPLEMENTO holds the instruction's amount as text (or other data for instructions
-- that change no amount).
CREATE TABLE velto_fin.instrucao_titulo (
    SEQUENCIAL_INSTRUCAO_TITULO INTEGER PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER   INTEGER NOT NULL,
    DATA                        DATE,
    CODIGO_INSTRUCAO_COBRANCA   INTEGER,
    COMPLEMENTO                 varchar2(4000),
    OBSERVACAO                  varchar2(4000)
);
CREATE INDEX instrucao_titulo_i1
    ON velto_fin.instrucao_titulo (SEQUENCIAL_TITULO_RECEBER, DATA);
CREATE INDEX instrucao_titulo_i2 ON velto_fin.instrucao_titulo (DATA);

CREATE TABLE velto_fin.relacionamento_titulo_receber (
    SEQUENCIAL_TITULO_RECEBER INTEGER NOT NULL,
    SEQUENCIAL_NOTA_SAIDA     INTEGER NOT NULL,
    PRIMARY KEY (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA)
);

-- Post-dated cheques. Their sequence numbers come from the same series as the titles',
-- so a cheque number never names a title. CODIGO_INDICE: the cheque's own index.
CREATE TABLE velto_fin.cheque_pre (
    SEQUENCIAL_CHEQUE_PRE     INTEGER PRIMARY KEY,
    NUMERO_CHEQUE             INTEGER,
    CODIGO_EMPRESA            INTEGER,
    CODIGO_EMPRESA_LOCAL      INTEGER,
    DATA                      DATE,
    VENCIMENTO                DATE,
    VENCIMENTO_ORIGINAL       DATE,
    CODIGO_BANCO              INTEGER,
    CODIGO_CLIENTE            INTEGER,
    CODIGO_REPRESENTANTE      INTEGER,
    VALOR                     numeric(15,2),
    SEQUENCIAL_BORDERO_CHEQUE INTEGER,
    SEQUENCIAL_ESPECIE_TITULO INTEGER,
    CODIGO_INDICE             INTEGER DEFAULT 1,
    DATA_BAIXA                DATE,
    DATA_BAIXA_PERDA          DATE
);
CREATE INDEX cheque_pre_i1 ON velto_fin.cheque_pre (CODIGO_CLIENTE);
CREATE INDEX cheque_pre_i2 ON velto_fin.cheque_pre (CODIGO_EMPRESA, VENCIMENTO);


-- ---------------------------------------------------------------- IN-list table
-- VELTO.CLAUSULA_IN: the rows of every session in one table, keyed by the server process
-- of the session; the view shows and changes only the session's own rows (an Oracle
-- global temporary table). Values are converted by the view's insert trigger.
CREATE TABLE velto.clausula_in_sessao (
    sessao   integer NOT NULL DEFAULT pg_backend_pid(),
    chave    integer,
    numero   numeric,
    data     DATE,
    caracter varchar2(4000)
);
CREATE INDEX clausula_in_sessao_i1 ON velto.clausula_in_sessao (sessao, chave);
CREATE VIEW velto.clausula_in AS
SELECT chave, numero, data, caracter FROM velto.clausula_in_sessao
 WHERE sessao = pg_backend_pid();

-- ---------------------------------------------------------------- automatic keys
-- A row inserted without its single whole-number key gets the highest key + 1 (as on the
-- embedded database, where such a key is the row's number).
CREATE FUNCTION velto.chave_automatica() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_coluna text := TG_ARGV[0];
    v_proxima bigint;
BEGIN
    IF to_jsonb(NEW) ->> v_coluna IS NULL THEN
        EXECUTE format('SELECT coalesce(max(%I), 0) + 1 FROM %I.%I', v_coluna,
                       TG_TABLE_SCHEMA, TG_TABLE_NAME) INTO v_proxima;
        NEW := jsonb_populate_record(NEW, jsonb_build_object(v_coluna, v_proxima));
    END IF;
    RETURN NEW;
END $$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT n.nspname, t.relname, a.attname
               FROM pg_constraint c
               JOIN pg_class t ON t.oid = c.conrelid
               JOIN pg_namespace n ON n.oid = t.relnamespace
               JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = c.conkey[1]
              WHERE c.contype = 'p' AND cardinality(c.conkey) = 1
                AND n.nspname LIKE 'velto%' AND a.atttypid = 'integer'::regtype LOOP
        EXECUTE format('CREATE TRIGGER %I BEFORE INSERT ON %I.%I FOR EACH ROW '
                       'EXECUTE FUNCTION velto.chave_automatica(%L)',
                       r.relname || '_chave', r.nspname, r.relname, r.attname);
    END LOOP;
END $$;
