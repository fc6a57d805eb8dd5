-- Stored routines of the VELTO database on a PostgreSQL server, by the rules of
-- database/README.md (the same rules as the SQLite extension in database/routines).
-- A package routine SCHEMA.PKG.ROUTINE is the function schema.pkg__routine; the engine
-- writes the calls that way. Amounts are worked in numeric and rounded to cents (half
-- away from zero); "dated up to D" is "before the midnight after D".
-- Session state (current company, national-language parameters, the enabled role, the
-- accounting posting's pending problems) lives in session settings velto.*.
SET search_path = velto_dialect, oracle, pg_catalog, public;

-- ---------------------------------------------------------------- session
-- Run by the engine when a session starts: rows that an ended session with the same
-- process number left behind are not this session's.
CREATE FUNCTION velto.iniciar_sessao() RETURNS void LANGUAGE sql AS $$
    DELETE FROM velto.clausula_in_sessao WHERE sessao = pg_backend_pid();
$$;

-- The signed-on ERP user, as the host gave it when it opened the connection.
CREATE FUNCTION velto.usuario_sessao() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT current_setting('velto.user', true)
$$;

CREATE FUNCTION velto."session_user"() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT velto.usuario_sessao()
$$;

CREATE VIEW velto.empresas_permitidas (codigo_empresa) AS
SELECT e.codigo_empresa
  FROM velto_fis.empresa e
 WHERE EXISTS (SELECT 1 FROM velto_rh.funcionario f
                WHERE f.username = velto.usuario_sessao()
                  AND f.acesso_todas_empresas = 1)
    OR EXISTS (SELECT 1 FROM velto.empresa_usuario u
                WHERE u.usuario = velto.usuario_sessao()
                  AND u.codigo_empresa = e.codigo_empresa);

CREATE FUNCTION velto.pkg_velto__get_empresa() RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('velto.empresa', true), '')::integer, 0)
$$;

CREATE FUNCTION velto.permissao_empresa(p_codigo numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_codigo IS NOT NULL AND p_codigo = trunc(p_codigo)
                 AND EXISTS (SELECT 1 FROM velto.empresas_permitidas
                              WHERE codigo_empresa = p_codigo) THEN 1 ELSE 0 END
$$;

CREATE FUNCTION velto.pkg_velto__set_empresa(p_codigo numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF p_codigo IS NULL THEN
        RAISE EXCEPTION 'ORA-20002: Empresa não informada.';
    END IF;
    IF p_codigo <> trunc(p_codigo) THEN
        RAISE EXCEPTION 'ORA-20002: Código de empresa inválido.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM velto_fis.empresa WHERE codigo_empresa = p_codigo) THEN
        RAISE EXCEPTION 'ORA-20002: Empresa % não cadastrada.', p_codigo::bigint;
    END IF;
    IF velto.permissao_empresa(p_codigo) = 0 THEN
        RAISE EXCEPTION 'ORA-20003: Usuário % sem permissão para a empresa %.',
            velto.usuario_sessao(), p_codigo::bigint;
    END IF;
    PERFORM set_config('velto.empresa', p_codigo::bigint::text, false);
END $$;

CREATE FUNCTION velto.set_nls_parameters() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('velto.nls_date_format', 'DD/MM/YYYY', false);
    PERFORM set_config('velto.nls_numeric_characters', ',.', false);
    PERFORM set_config('velto.nls_language', 'BRAZILIAN PORTUGUESE', false);
    PERFORM set_config('velto.nls_territory', 'BRAZIL', false);
END $$;

CREATE FUNCTION velto.nls_parametro(p_nome text) RETURNS text LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('velto.' || lower(p_nome), true), '')
$$;

-- ---------------------------------------------------------------- role
CREATE FUNCTION velto.deriva_senha(p_sal text, p_senha text, p_voltas integer) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    d bytea := sha256(convert_to(p_sal || ':' || p_senha, 'UTF8'));
BEGIN
    FOR i IN 2 .. p_voltas LOOP
        d := sha256(d || convert_to(p_sal, 'UTF8'));
    END LOOP;
    RETURN encode(d, 'hex');
END $$;

CREATE FUNCTION velto.set_role(p_role text, p_senha text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_role text := upper(p_role);
    v_guardado text;
    v_partes text[];
BEGIN
    SELECT valor INTO v_guardado FROM velto.configuracao
     WHERE chave = 'ROLE.' || v_role || '.SENHA';
    IF v_guardado IS NULL THEN
        RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', v_role;
    END IF;
    -- sha256i$<rounds>$<salt>$<hash>
    v_partes := string_to_array(v_guardado, '$');
    IF p_senha IS NULL OR array_length(v_partes, 1) <> 4 OR v_partes[1] <> 'sha256i'
       OR v_partes[2] !~ '^[0-9]{1,7}$' OR v_partes[2]::integer NOT BETWEEN 1 AND 1000000
       OR velto.deriva_senha(v_partes[3], p_senha, v_partes[2]::integer) <> v_partes[4] THEN
        RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', v_role;
    END IF;
    PERFORM set_config('velto.role_ativo', v_role, false);
END $$;

CREATE FUNCTION velto.role_ativo() RETURNS text LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('velto.role_ativo', true), '')
$$;

-- ---------------------------------------------------------------- titles
-- Principal settled and net amount received up to the date, over the three receipt kinds.
CREATE FUNCTION velto_fin.recebido_ate(p_seq bigint, p_ate timestamp,
                                       OUT principal numeric, OUT liquido numeric)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(round(coalesce(valor_bruto, coalesce(valor_liquido, 0)
                   - coalesce(acrescimo1, 0) - coalesce(acrescimo2, 0)
                   + coalesce(desconto1, 0) + coalesce(desconto2, 0)), 2)), 0),
           coalesce(sum(round(coalesce(valor_liquido, 0), 2)), 0)
      FROM (SELECT valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2
              FROM velto_fin.recebimento_titulo
             WHERE sequencial_titulo_receber = p_seq AND data < p_ate
            UNION ALL
            SELECT valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2
              FROM velto_fin.recebimento_titulo_cheque
             WHERE sequencial_titulo_receber = p_seq AND data < p_ate
            UNION ALL
            SELECT valor_bruto, valor_liquido, acrescimo1, acrescimo2, desconto1, desconto2
              FROM velto_fin.recebimento_fatura
             WHERE sequencial_titulo_receber = p_seq AND data < p_ate) r
$$;

-- A number written as text with a decimal point or comma; empty is 0.
CREATE FUNCTION velto.numero_texto(p_texto text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text := btrim(coalesce(p_texto, ''), E' \t');
BEGIN
    IF t = '' THEN
        RETURN 0;
    END IF;
    IF t !~ '^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$' THEN
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    RETURN replace(t, ',', '.')::numeric;
END $$;

-- Latest quotation of an index up to the date; 1 for the currency, NULL when none.
CREATE FUNCTION velto_fin.cotacao(p_indice bigint, p_ate timestamp) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce(p_indice, 1) = 1 THEN 1 ELSE
           (SELECT valor FROM velto_fin.movimento_indice
             WHERE codigo_indice = p_indice AND data < p_ate
             ORDER BY data DESC LIMIT 1) END
$$;

-- Every amount of a title at a date: open, received, fine, interest, discount, updated.
-- No row for an unknown title or a NULL argument.
CREATE FUNCTION velto_fin.valores_titulo(p_seq numeric, p_data timestamp,
    OUT aberto numeric, OUT recebido numeric, OUT multa numeric, OUT mora numeric,
    OUT desconto numeric, OUT atualizado numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    t record;
    v_seq bigint;  -- the key as the column's type, so that its index serves
    v_ate timestamp;
    v_ajuste numeric := 0;
    v_principal numeric;
    v_dias integer;
    v_cotacao numeric;
    i record;
BEGIN
    IF p_seq IS NULL OR p_data IS NULL OR p_seq <> trunc(p_seq) THEN
        RETURN;
    END IF;
    v_seq := p_seq;
    SELECT tr.valor, tr.data_vencimento, tr.data_baixa, tr.data_baixa_perda,
           coalesce(tr.codigo_indice, 1) AS indice,
           coalesce(p.percentual_multa, 0) AS pmulta,
           coalesce(p.percentual_mora_dia, 0) AS pmora,
           coalesce(p.percentual_desconto, 0) AS pdesconto,
           coalesce(p.dias_carencia, 0) AS carencia,
           EXISTS (SELECT 1 FROM velto_fin.instrucao_titulo ins
                    WHERE ins.sequencial_titulo_receber = tr.sequencial_titulo_receber) AS instrucoes
      INTO t
      FROM velto_fin.titulo_receber tr
      LEFT JOIN velto_fin.parametros p ON p.codigo_empresa = tr.codigo_empresa
     WHERE tr.sequencial_titulo_receber = v_seq;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    v_ate := date_trunc('day', p_data) + interval '1 day';
    SELECT r.principal, r.liquido INTO v_principal, recebido
      FROM velto_fin.recebido_ate(v_seq, v_ate) r;
    IF (t.data_baixa IS NOT NULL AND t.data_baixa < v_ate)
       OR (t.data_baixa_perda IS NOT NULL AND t.data_baixa_perda < v_ate) THEN
        aberto := 0;
    ELSIF t.instrucoes THEN
        FOR i IN SELECT it.complemento, ic.tipo_modificacao, ic.campo_modificacao
                   FROM velto_fin.instrucao_titulo it
                   JOIN velto_fin.instrucao_cobranca ic
                     ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                  WHERE it.sequencial_titulo_receber = v_seq AND it.data < v_ate
                    AND ic.atualiza_titulo = 1 AND ic.campo_modificacao IN ('A', 'V') LOOP
            v_ajuste := v_ajuste
                + CASE WHEN i.campo_modificacao = 'A' THEN -1 ELSE 1 END
                * CASE WHEN i.tipo_modificacao = 'S' THEN -1 ELSE 1 END
                * round(velto.numero_texto(i.complemento), 2);
        END LOOP;
        aberto := greatest(round(t.valor, 2) + v_ajuste - v_principal, 0);
    ELSE
        aberto := greatest(round(t.valor, 2) - v_principal, 0);
    END IF;
    v_dias := CASE WHEN t.data_vencimento IS NULL THEN 0
                   ELSE (date_trunc('day', p_data)::date
                         - date_trunc('day', t.data_vencimento)::date) END;
    multa := CASE WHEN aberto = 0 OR v_dias <= t.carencia OR v_dias <= 0 THEN 0
                  ELSE round(aberto * t.pmulta / 100, 2) END;
    mora := CASE WHEN aberto = 0 OR v_dias <= 0 THEN 0
                 ELSE round(aberto * t.pmora / 100 * v_dias, 2) END;
    desconto := CASE WHEN aberto = 0 OR t.data_vencimento IS NULL OR v_dias >= 0 THEN 0
                     ELSE round(aberto * t.pdesconto / 100, 2) END;
    v_cotacao := velto_fin.cotacao(t.indice, v_ate);
    atualizado := round((aberto + multa + mora - desconto) * v_cotacao, 2);
    RETURN;
END $$;

-- Written without FROM, so that the server inlines them into the calling statement (a SQL
-- function with FROM would be planned again on every call).
CREATE FUNCTION velto_fin.pkg_titulo_receber__valor_aberto(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_titulo(p_seq, p_data)).aberto $$;
CREATE FUNCTION velto_fin.pkg_titulo_receber__valor_recebido(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_titulo(p_seq, p_data)).recebido $$;
CREATE FUNCTION velto_fin.pkg_titulo_receber__valor_multa(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_titulo(p_seq, p_data)).multa $$;
CREATE FUNCTION velto_fin.pkg_titulo_receber__valor_mora(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_titulo(p_seq, p_data)).mora $$;
CREATE FUNCTION velto_fin.pkg_titulo_receber__valor_desconto(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_titulo(p_seq, p_data)).desconto $$;
CREATE FUNCTION velto_fin.pkg_titulo_receber__valor_atualizado(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_titulo(p_seq, p_data)).atualizado $$;

-- ---------------------------------------------------------------- post-dated cheques
CREATE FUNCTION velto_fin.valores_cheque(p_seq numeric, p_data timestamp,
    OUT aberto numeric, OUT recebido numeric, OUT atualizado numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    c record;
    v_seq bigint;
    v_ate timestamp;
    v_perdido boolean;
    v_baixado boolean;
BEGIN
    IF p_seq IS NULL OR p_data IS NULL OR p_seq <> trunc(p_seq) THEN
        RETURN;
    END IF;
    v_seq := p_seq;
    SELECT round(valor, 2) AS valor, data_baixa, data_baixa_perda,
           coalesce(codigo_indice, 1) AS indice
      INTO c FROM velto_fin.cheque_pre WHERE sequencial_cheque_pre = v_seq;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    v_ate := date_trunc('day', p_data) + interval '1 day';
    v_perdido := c.data_baixa_perda IS NOT NULL AND c.data_baixa_perda < v_ate;
    v_baixado := c.data_baixa IS NOT NULL AND c.data_baixa < v_ate;
    aberto := CASE WHEN v_perdido OR v_baixado THEN 0 ELSE c.valor END;
    recebido := CASE WHEN v_baixado AND NOT v_perdido THEN c.valor ELSE 0 END;
    atualizado := round(aberto * velto_fin.cotacao(c.indice, v_ate), 2);
    RETURN;
END $$;

CREATE FUNCTION velto_fin.pkg_cheque_pre__valor_aberto(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_cheque(p_seq, p_data)).aberto $$;
CREATE FUNCTION velto_fin.pkg_cheque_pre__valor_recebido(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_cheque(p_seq, p_data)).recebido $$;
CREATE FUNCTION velto_fin.pkg_cheque_pre__valor_atualizado(p_seq numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT (velto_fin.valores_cheque(p_seq, p_data)).atualizado $$;

-- ---------------------------------------------------------------- others
CREATE FUNCTION velto_fin.pkg_cliente__limite_credito(p_cliente numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT round(coalesce(c.limite_credito,
                          (SELECT m.limite_credito FROM velto_fin.cliente m
                            WHERE m.cgc = c.cgc_matriz AND m.cgc = m.cgc_matriz
                              AND m.limite_credito IS NOT NULL
                            ORDER BY m.codigo_cliente LIMIT 1), 0), 2)
      FROM velto_fin.cliente c
     WHERE c.codigo_cliente = CASE WHEN p_cliente = trunc(p_cliente) THEN p_cliente::bigint END
$$;

CREATE FUNCTION velto_fin.negociado_bordero(p_seq numeric) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT 'BORDERÔ ' || b.sequencial_bordero
           || CASE WHEN b.codigo_factoring IS NOT NULL
                   THEN ' - FACTORING ' || b.codigo_factoring || coalesce(' ' || f.nome, '')
                   WHEN b.codigo_banco IS NOT NULL
                   THEN ' - BANCO ' || b.codigo_banco || coalesce(' ' || k.nome, '')
                   ELSE '' END
           || coalesce(' - CARTEIRA ' || b.codigo_carteira, '')
      FROM velto_fin.bordero b
      LEFT JOIN velto_fin.factoring f ON f.codigo_factoring = b.codigo_factoring
      LEFT JOIN velto_fin.banco k ON k.codigo_banco = b.codigo_banco
     WHERE b.sequencial_bordero = CASE WHEN p_seq = trunc(p_seq) THEN p_seq::bigint END
$$;

-- ---------------------------------------------------------------- error messages
CREATE FUNCTION velto.pkg_erro__mensagem_erro(p_erro text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m text[];
    v_codigo integer;
    v_msg text;
    v_detalhe text;
    v_resto text;
    v_restricao text[];
BEGIN
    IF p_erro IS NULL THEN
        RETURN NULL;
    END IF;
    -- An application error is already written for the user.
    m := regexp_match(p_erro, 'ORA-(20[0-9]{3}):?\s*(.*?)\s*(ORA-[0-9]{5}|$)');
    IF m IS NOT NULL THEN
        RETURN coalesce(nullif(m[2], ''), p_erro);
    END IF;
    m := regexp_match(p_erro, 'ORA-([0-9]{5})');
    IF m IS NULL THEN
        RETURN p_erro;
    END IF;
    v_codigo := m[1]::integer;
    v_msg := CASE v_codigo
        WHEN 1 THEN 'Registro duplicado: já existe um registro com esta chave.'
        WHEN 54 THEN E'O registro está bloqueado por outro usuário.\nTente novamente em alguns instantes.'
        WHEN 60 THEN E'Conflito de bloqueio entre sessões (deadlock).\nRepita a operação.'
        WHEN 904 THEN 'Coluna inexistente na consulta.'
        WHEN 942 THEN 'Tabela ou visão inexistente, ou sem permissão de acesso.'
        WHEN 1017 THEN 'Usuário ou senha inválidos.'
        WHEN 1031 THEN 'Privilégios insuficientes para esta operação.'
        WHEN 1400 THEN 'Campo obrigatório não informado.'
        WHEN 1403 THEN 'Nenhum registro encontrado.'
        WHEN 1422 THEN 'A consulta retornou mais de um registro onde era esperado apenas um.'
        WHEN 1438 THEN 'Valor maior que o permitido para o campo.'
        WHEN 1476 THEN 'Divisão por zero.'
        WHEN 1722 THEN 'Número inválido.'
        WHEN 1830 THEN 'Data inválida: o formato informado não corresponde ao esperado.'
        WHEN 1843 THEN 'Data inválida: mês inexistente.'
        WHEN 1847 THEN 'Data inválida: dia do mês inexistente.'
        WHEN 1858 THEN 'Data inválida: encontrado um caractere onde era esperado um número.'
        WHEN 1861 THEN 'Data inválida: o texto não corresponde ao formato dd/mm/aaaa.'
        WHEN 1919 THEN 'Papel (role) de banco de dados inexistente.'
        WHEN 1979 THEN 'Senha inválida para o papel (role) de banco de dados.'
        WHEN 2291 THEN 'Registro relacionado não encontrado (chave estrangeira).'
        WHEN 2292 THEN 'O registro possui registros dependentes e não pode ser excluído.'
        WHEN 3113 THEN E'A conexão com o banco de dados foi perdida.\nFeche o sistema e conecte-se novamente.'
        WHEN 3114 THEN E'Não há conexão com o banco de dados.\nFeche o sistema e conecte-se novamente.'
        WHEN 3135 THEN E'A conexão com o banco de dados foi perdida.\nFeche o sistema e conecte-se novamente.'
        WHEN 6502 THEN 'Erro numérico ou de valor.'
        WHEN 12154 THEN 'Banco de dados não encontrado (serviço desconhecido).'
        WHEN 12170 THEN 'Tempo esgotado ao conectar ao banco de dados.'
        WHEN 12541 THEN 'O servidor de banco de dados não está respondendo.'
        WHEN 12899 THEN 'Valor grande demais para o campo.'
        END;
    IF v_msg IS NULL THEN
        RETURN p_erro;
    END IF;
    v_resto := substr(p_erro, strpos(p_erro, 'ORA-' || m[1]) + 9);
    v_detalhe := btrim(regexp_replace(v_resto, '^:', ''), E' \t\r\n');
    v_detalhe := btrim(split_part(v_detalhe, 'ORA-', 1), E' \t\r\n');
    IF v_codigo IN (1, 2291, 2292) THEN
        v_restricao := regexp_match(v_detalhe, '\(([^)]*)\)');
        IF v_restricao IS NOT NULL THEN
            v_msg := v_msg || E'\nRestrição: ' || v_restricao[1];
        END IF;
    END IF;
    RETURN v_msg || E'\n(ORA-' || m[1] || ': ' || v_detalhe || ')';
END $$;

-- ---------------------------------------------------------------- accounting posting
CREATE FUNCTION velto_fis.lancamento_contabil_ctb_online() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_problemas text[] := ARRAY[]::text[];
BEGIN
    IF NEW.valor IS NULL OR NEW.valor <= 0 THEN
        v_problemas := v_problemas || 'Valor do lançamento deve ser maior que zero.'::text;
    END IF;
    IF NEW.data IS NULL THEN
        v_problemas := v_problemas || 'Data do lançamento não informada.'::text;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM velto_fis.plano_contas pc
                    WHERE pc.codigo_empresa = NEW.codigo_empresa AND pc.conta = NEW.conta_debito) THEN
        v_problemas := v_problemas || ('Conta débito ' || coalesce(NEW.conta_debito, '(vazia)')
                                       || ' não cadastrada no plano de contas.');
    END IF;
    IF NOT EXISTS (SELECT 1 FROM velto_fis.plano_contas pc
                    WHERE pc.codigo_empresa = NEW.codigo_empresa AND pc.conta = NEW.conta_credito) THEN
        v_problemas := v_problemas || ('Conta crédito ' || coalesce(NEW.conta_credito, '(vazia)')
                                       || ' não cadastrada no plano de contas.');
    END IF;
    IF cardinality(v_problemas) = 0 THEN
        RETURN NEW;
    END IF;
    -- The pending list is a session setting. The server undoes a setting changed by a
    -- statement that fails, so on the server the list does not outlive the refused
    -- posting (known difference from the embedded database).
    PERFORM set_config('velto.ctb_pendente',
        coalesce(nullif(current_setting('velto.ctb_pendente', true), ''), '[]')::jsonb
        || (SELECT coalesce(jsonb_agg(jsonb_build_array(NEW.codigo_empresa,
                    to_char(NEW.data, 'YYYY-MM-DD HH24:MI:SS'), NEW.chave, NEW.especie,
                    NEW.documento, p)), '[]'::jsonb) FROM unnest(v_problemas) p)::text,
        false);
    RAISE EXCEPTION 'ORA-20500: CTB_ONLINE: %', array_to_string(v_problemas, ' ');
END $$;

CREATE TRIGGER lancamento_contabil_ctb_online BEFORE INSERT ON velto_fis.lancamento_contabil
    FOR EACH ROW EXECUTE FUNCTION velto_fis.lancamento_contabil_ctb_online();

CREATE FUNCTION velto_fis.pkg_inconsistencia_contabil__pendentes() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT jsonb_array_length(coalesce(nullif(current_setting('velto.ctb_pendente', true), ''),
                                       '[]')::jsonb)
$$;

CREATE FUNCTION velto_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('velto.ctb_pendente', '[]', false);
$$;

CREATE FUNCTION velto_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO velto_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT (e->>0)::integer, (e->>1)::timestamp, (e->>2)::numeric, e->>3, e->>4, e->>5
      FROM jsonb_array_elements(coalesce(nullif(current_setting('velto.ctb_pendente', true),
                                                ''), '[]')::jsonb) e;
    PERFORM set_config('velto.ctb_pendente', '[]', false);
END $$;
