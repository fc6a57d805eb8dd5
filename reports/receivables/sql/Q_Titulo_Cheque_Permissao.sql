SELECT TMP.*,
       CASE WHEN TMP.ATRASO < 0 THEN NULL ELSE TMP.ATRASO END DIAS_ATRASO,
       ROUND(DECODE(:PENDENTES, 'S',
                    DECODE(:LIQUIDADOS, 'S',
                           SUM(DECODE(VALOR_LIQUIDADO, 0, TMP.VALOR_PENDENTE, VALOR_LIQUIDADO)) OVER (partition by %QUEBRA%, TIPO_SIT order by COD_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, QTD_TITULO, TIPO_SIT rows unbounded preceding),
                           SUM(TMP.VALOR_PENDENTE) OVER (partition by %QUEBRA% order by COD_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, QTD_TITULO rows unbounded preceding)),
                    DECODE(:LIQUIDADOS, 'S',
                           SUM(VALOR_LIQUIDADO) OVER (partition by %QUEBRA% order by COD_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, QTD_TITULO rows unbounded preceding),
                           NULL)), 2) ACUMULADO,
       Count(distinct TMP.Codigo_Indice) over() qtd_indices,
       :DATA_INICIAL P_DATA_INICIAL,
       :DATA_FINAL P_DATA_FINAL,
       :SEQUENCIAL_BORDERO SEQUENCIAL_BORDERO,
       DECODE(TMP.QTD_TITULO,1,TMP.VALOR_TITULO,0) VALOR
  FROM (
        SELECT REL.*,
               DECODE(REL.TIPO, 'A', NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(REL.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0) + NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MORA(REL.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0), NULL) VALOR_ACRESCIMOS,
               decode(:LIQUIDADOS,'S',0,DECODE(REL.TIPO, 'A',NVL(VELTO_FIN.PKG_TITULO_RECEBER.valor_desconto(REL.sequencial_titulo_receber,:data_base),0))) VALOR_DESCONTOS,
               ENT.CONTATO CONTATO_FINANCEIRO,
               NVL(REL.NEGOCIADO_BORDERO, 'EM CARTEIRA') NEGOCIADO,
               DECODE(REL.TIPO,'L',REL.VALOR_LIQUIDO,DECODE(:PENDENTES,'S',DECODE(:LIQUIDADOS,'S',VALOR_RECEBIDO,0))) VALOR_LIQUIDADO,
               DECODE(REL.VALOR_ABERTO, 0, TRUNC(REL.DATA_LIQUIDACAO - REL.DATA_VENCIMENTO), TRUNC(TO_DATE(:DATA_BASE,'DD/MM/YYYY') - REL.DATA_VENCIMENTO)) ATRASO,
               REL.VALOR_ABERTO VALOR_PENDENTE,
               DECODE(REL.VALOR_ABERTO, 0, 2, 1) TIPO_SIT,
               COUNT(*) OVER (partition by COD_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO order BY COD_OBJ_CUSTO, CODIGO_CLIENTE, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, TIPO, TIPO_DOC, CHAVE, DATA_LIQUIDACAO, TIPO_LIQUIDACAO rows unbounded preceding) QTD_TITULO
          FROM (
                SELECT X1.TIPO_DOC,
                       X1.TIPO,
                       X1.TIPO_LIQUIDACAO,
                       X1.ESPECIE,
                       X1.SEQUENCIAL_TITULO_RECEBER,
                       X1.NUMERO_TITULO,
                       X1.CODIGO_EMPRESA,
                       X1.DATA_EMISSAO,
                       X1.DATA_VENCIMENTO,
                       X1.DATA_VENCIMENTO_ORIGINAL,
                       X1.CHAVE,
                       X1.CODIGO_BANCO,
                       X1.CODIGO_CLIENTE,
                       X1.ID_ENTIDADE,
                       X1.SACADO,
                       X1.CLIENTE,
                       X1.LIMITE_CREDITO,
                       X1.FONE,
                       X1.VALOR VALOR_TITULO,
                       X1.TIPO_BAIXA,
                       X1.DATA_LIQUIDACAO,
                       X1.VALOR_BRUTO,
                       X1.ACRESCIMO,
                       X1.DESCONTO,
                       X1.TIPO_AGRUPAMENTO,
                       X1.VALOR_LIQUIDO,
                       DECODE( ROW_NUMBER() OVER(PARTITION BY CHAVE, TIPO_DOC ORDER BY CHAVE, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR_ABERTO, 0) VALOR_ABERTO,
                       X1.NEGOCIADO_BORDERO,
                       X1.ID_ESPECIE_COBRANCA,
                       X1.ESPECIE_COBRANCA,
                       X1.DESC_ESPECIE_COBRANCA,
                       X1.CODIGO_REPRESENTANTE,
                       X1.REPRESENTANTE,
                       X1.VALOR_RECEBIDO,
                       DECODE( ROW_NUMBER() OVER(PARTITION BY CHAVE, TIPO_DOC ORDER BY CHAVE, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR_ATUALIZADO, 0) VALOR_ATUALIZADO,
                       X1.COD_OBJ_CUSTO,
                       X1.DESC_OBJ_CUSTO,
                       X1.P_OBJETO_CUSTO,
                       X1.CODIGO_INDICE,
                       DECODE( ROW_NUMBER() OVER(PARTITION BY CHAVE, TIPO_DOC ORDER BY CHAVE, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, ABATIMENTO, 0) ABATIMENTO
                  FROM (
                        SELECT X.*,
                               NVL(INST.ABATIMENTO,0) ABATIMENTO
                          FROM (
                                /*PENDENTES(I)*/
                                SELECT 'TIT' TIPO_DOC,
                                       'A' TIPO,
                                       'PE' TIPO_LIQUIDACAO,
                                       E.CODIGO_ESPECIE ESPECIE,
                                       T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                       T.NUMERO_TITULO NUMERO_TITULO,
                                       T.CODIGO_EMPRESA CODIGO_EMPRESA,
                                       T.DATA_EMISSAO DATA_EMISSAO,
                                       T.DATA_VENCIMENTO DATA_VENCIMENTO,
                                       T.DATA_VENCIMENTO_ORIGINAL DATA_VENCIMENTO_ORIGINAL,
                                       T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                       T.CODIGO_BANCO CODIGO_BANCO,
                                       CLI.CODIGO_CLIENTE CODIGO_CLIENTE,
                                       CLI.ID_ENTIDADE ID_ENTIDADE,
                                       CLI.RAZAO_SOCIAL || ' - ' || TO_CHAR(CLI.CODIGO_CLIENTE) SACADO,
                                       TO_CHAR(CLI.CODIGO_CLIENTE) || ' - ' || CLI.RAZAO_SOCIAL CLIENTE,
                                       VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO(CLI.CODIGO_CLIENTE) LIMITE_CREDITO,
                                       CLI.FONE FONE,
                                       T.VALOR VALOR,
                                       NULL TIPO_BAIXA,
                                       NULL DATA_LIQUIDACAO,
                                       0 VALOR_BRUTO,
                                       0 ACRESCIMO,
                                       0 DESCONTO,
                                       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', NULL) TIPO_AGRUPAMENTO,
                                       NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0) VALOR_LIQUIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                       DECODE(T.SEQUENCIAL_BORDERO, NULL, NULL, SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(T.SEQUENCIAL_BORDERO), 1, 100)) NEGOCIADO_BORDERO,
                                       COB.ID_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA,
                                       SUBSTR(COB.DESCRICAO, 1, 3) ESPECIE_COBRANCA,
                                       COB.DESCRICAO DESC_ESPECIE_COBRANCA,
                                       RE.CODIGO_REPRESENTANTE CODIGO_REPRESENTANTE,
                                       RE.RAZAO_SOCIAL || ' - ' || TO_CHAR(RE.CODIGO_REPRESENTANTE) REPRESENTANTE,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_RECEBIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                       NVL(T.CODIGO_OBJETO_CUSTO, 0.1) COD_OBJ_CUSTO,
                                       NVL(O.DESCRICAO, 'Sem Objeto de Custo') DESC_OBJ_CUSTO,
                                       DECODE(:CODIGO_OBJETO_CUSTO, 0, '< Todos >', NVL(O.DESCRICAO, 'Sem Objeto de Custo')) P_OBJETO_CUSTO,
                                       T.CODIGO_INDICE CODIGO_INDICE
                                  FROM VELTO_FIN.TITULO_RECEBER T
                                       INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                       LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                       LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                       LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
                                       INNER JOIN VELTO_FIN.REGIAO_USUARIO RU ON RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER
                                       LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
                                 WHERE (NVL(T.CODIGO_OBJETO_CUSTO, 0.1) = :CODIGO_OBJETO_CUSTO OR :CODIGO_OBJETO_CUSTO = 0)
                                   AND (:TodasEmpresas = 1 OR (:TodasEmpresas = 0 AND T.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)))
                                   AND T.CODIGO_EMPRESA_LOCAL = DECODE(:EMPRESA_LOCAL, 0, T.CODIGO_EMPRESA_LOCAL, :EMPRESA_LOCAL)
                                   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)
                                   AND (NVL(CLI.CGC, 'X') = :CLIENTE OR :CLIENTE IS NULL)
                                   AND (NVL(CLI.CGC_MATRIZ, 'X') = :CLIENTE_MATRIZ OR :CLIENTE_MATRIZ IS NULL)
                                   AND (NVL(T.ID_ESPECIE_COBRANCA, 0) = :ESPECIE_COBRANCA OR :ESPECIE_COBRANCA = 0)
                                   AND (NVL(T.CODIGO_BANCO, 0) = :BANCO OR :BANCO = 0)
                                   AND (NVL(T.CODIGO_REPRESENTANTE, 0) = :REPRESENTANTE OR :REPRESENTANTE = 0)
                                   AND (NVL(CLI.SEQUENCIAL_REGIAO_VENDA, 0) = :REGIAO OR :REGIAO = 0)
                                   AND (NVL(CLI.SEQUENCIAL_TIPO_CLIENTE, 0) = :TIPO_CLIENTE OR :TIPO_CLIENTE = 0)
                                   /*ESPECIE(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) /*ESPECIE(F)*/
                                   /*ESPECIEDESC(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4) /*ESPECIEDESC(F)*/
                                   AND T.ORIGEM IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)
                                   /*BAIXA_PERDA(I)*/ AND T.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/
                                   /*BORDERO(I)*/ AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO /*BORDERO(F)*/
                                   AND (:LISTAR_TITULOS_BORDERO = 1 OR (:LISTAR_TITULOS_BORDERO = 0 AND T.SEQUENCIAL_BORDERO IS NULL))
                                   AND NOT EXISTS (SELECT 1
                                                     FROM VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR
                                                          INNER JOIN VELTO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RTR.SEQUENCIAL_NOTA_SAIDA
                                                    WHERE RTR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                      AND NS.SITUACAO IN ('C', 'R'))
                                   AND ( (T.DATA_BAIXA IS NULL) OR (T.DATA_BAIXA > :DATA_BASE) )
                                   AND :pendentes = 'S'
                                   /*VENCIMENTO(I)*/ AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.DATA_EMISSAO <= :DATA_BASE /*VENCIMENTO(F)*/
                                   /*EMISSAO(I)*/ AND T.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*EMISSAO(F)*/
                                   AND VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER,:DATA_BASE) > 0
                                UNION ALL
                                SELECT 'CHE' TIPO_DOC,
                                       'A' TIPO,
                                       'PE' TIPO_LIQUIDACAO,
                                       E.CODIGO_ESPECIE ESPECIE,
                                       C.SEQUENCIAL_CHEQUE_PRE SEQUENCIAL_TITULO_RECEBER,
                                       TO_CHAR(C.NUMERO_CHEQUE) NUMERO_TITULO,
                                       C.CODIGO_EMPRESA CODIGO_EMPRESA,
                                       C.DATA DATA_EMISSAO,
                                       C.VENCIMENTO DATA_VENCIMENTO,
                                       C.VENCIMENTO_ORIGINAL DATA_VENCIMENTO_ORIGINAL,
                                       C.SEQUENCIAL_CHEQUE_PRE CHAVE,
                                       C.CODIGO_BANCO CODIGO_BANCO,
                                       CLI.CODIGO_CLIENTE CODIGO_CLIENTE,
                                       CLI.ID_ENTIDADE ID_ENTIDADE,
                                       CLI.RAZAO_SOCIAL || ' - ' || TO_CHAR(CLI.CODIGO_CLIENTE) SACADO,
                                       TO_CHAR(CLI.CODIGO_CLIENTE) || ' - ' || CLI.RAZAO_SOCIAL CLIENTE,
                                       VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO(CLI.CODIGO_CLIENTE) LIMITE_CREDITO,
                                       CLI.FONE FONE,
                                       C.VALOR VALOR,
                                       NULL TIPO_BAIXA,
                                       NULL DATA_LIQUIDACAO,
                                       0 VALOR_BRUTO,
                                       0 ACRESCIMO,
                                       0 DESCONTO,
                                       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', NULL) TIPO_AGRUPAMENTO,
                                       VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_LIQUIDO,
                                       VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_ABERTO,
                                       DECODE(C.SEQUENCIAL_BORDERO_CHEQUE, NULL, NULL, SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(C.SEQUENCIAL_BORDERO_CHEQUE), 1, 100)) NEGOCIADO_BORDERO,
                                       0 ID_ESPECIE_COBRANCA,
                                       NULL ESPECIE_COBRANCA,
                                       NULL DESC_ESPECIE_COBRANCA,
                                       RE.CODIGO_REPRESENTANTE CODIGO_REPRESENTANTE,
                                       RE.RAZAO_SOCIAL || ' - ' || TO_CHAR(RE.CODIGO_REPRESENTANTE) REPRESENTANTE,
                                       VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_RECEBIDO,
                                       VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_ATUALIZADO,
                                       0.1 COD_OBJ_CUSTO,
                                       'Sem Objeto de Custo' DESC_OBJ_CUSTO,
                                       '< Todos >' P_OBJETO_CUSTO,
                                       1 CODIGO_INDICE
                                  FROM VELTO_FIN.CHEQUE_PRE C
                                       INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO
                                       LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                                       LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = C.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
                                       INNER JOIN VELTO_FIN.REGIAO_USUARIO RU ON RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER
                                       LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = CLI.CODIGO_REPRESENTANTE
                                 WHERE (:TodasEmpresas = 1 OR (:TodasEmpresas = 0 AND C.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)))
                                   AND C.CODIGO_EMPRESA_LOCAL = DECODE(:EMPRESA_LOCAL, 0, C.CODIGO_EMPRESA_LOCAL, :EMPRESA_LOCAL)
                                   AND C.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)
                                   AND (NVL(CLI.CGC, 'X') = :CLIENTE OR :CLIENTE IS NULL)
                                   AND (NVL(CLI.CGC_MATRIZ, 'X') = :CLIENTE_MATRIZ OR :CLIENTE_MATRIZ IS NULL)
                                   AND (NVL(C.CODIGO_BANCO, 0) = :BANCO OR :BANCO = 0)
                                   AND (NVL(C.CODIGO_REPRESENTANTE, 0) = :REPRESENTANTE OR :REPRESENTANTE = 0)
                                   AND (NVL(CLI.SEQUENCIAL_REGIAO_VENDA, 0) = :REGIAO OR :REGIAO = 0)
                                   AND (NVL(CLI.SEQUENCIAL_TIPO_CLIENTE, 0) = :TIPO_CLIENTE OR :TIPO_CLIENTE = 0)
                                   /*ESPECIE(I)*/ AND C.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) /*ESPECIE(F)*/
                                   /*ESPECIEDESC(I)*/ AND C.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4) /*ESPECIEDESC(F)*/
                                   AND ( (C.DATA_BAIXA IS NULL) OR (C.DATA_BAIXA > :DATA_BASE) )
                                   /*BAIXA_PERDA(I)*/ AND C.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/
                                   /*VENCIMENTO(I)*/ AND C.VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND C.DATA <= :DATA_BASE /*VENCIMENTO(F)*/
                                   /*EMISSAO(I)*/ AND C.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*EMISSAO(F)*/
                                   /*BORDERO(I)*/ AND :SEQUENCIAL_BORDERO  =  0 /*BORDERO(F)*/
                                   AND :pendentes = 'S'
                                /*LIQUIDADOS(I)*/
                                UNION ALL
                                /*PENDENTES(F)*/
                                /* RECEBIMENTO_TITULO */
                                SELECT 'TIT' TIPO_DOC,
                                       'L' TIPO,
                                       'RT' TIPO_LIQUIDACAO,
                                       E.CODIGO_ESPECIE ESPECIE,
                                       T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                       T.NUMERO_TITULO NUMERO_TITULO,
                                       T.CODIGO_EMPRESA CODIGO_EMPRESA,
                                       T.DATA_EMISSAO DATA_EMISSAO,
                                       T.DATA_VENCIMENTO DATA_VENCIMENTO,
                                       T.DATA_VENCIMENTO_ORIGINAL DATA_VENCIMENTO_ORIGINAL,
                                       T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                       T.CODIGO_BANCO CODIGO_BANCO,
                                       CLI.CODIGO_CLIENTE CODIGO_CLIENTE,
                                       CLI.ID_ENTIDADE ID_ENTIDADE,
                                       CLI.RAZAO_SOCIAL || ' - ' || TO_CHAR(CLI.CODIGO_CLIENTE) SACADO,
                                       TO_CHAR(CLI.CODIGO_CLIENTE) || ' - ' || CLI.RAZAO_SOCIAL CLIENTE,
                                       VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO(CLI.CODIGO_CLIENTE) LIMITE_CREDITO,
                                       CLI.FONE FONE,
                                       T.VALOR VALOR,
                                       R.CODIGO_TIPO_BAIXA TIPO_BAIXA,
                                       R.DATA DATA_LIQUIDACAO,
                                       NVL(R.VALOR_BRUTO, 0) VALOR_BRUTO,
                                       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMO,
                                       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTO,
                                       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', NULL) TIPO_AGRUPAMENTO,
                                       NVL(R.VALOR_LIQUIDO, 0) VALOR_LIQUIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                       DECODE(T.SEQUENCIAL_BORDERO, NULL, NULL, SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(T.SEQUENCIAL_BORDERO), 1, 100)) NEGOCIADO_BORDERO,
                                       COB.ID_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA,
                                       SUBSTR(COB.DESCRICAO, 1, 3) ESPECIE_COBRANCA,
                                       COB.DESCRICAO DESC_ESPECIE_COBRANCA,
                                       RE.CODIGO_REPRESENTANTE CODIGO_REPRESENTANTE,
                                       RE.RAZAO_SOCIAL || ' - ' || TO_CHAR(RE.CODIGO_REPRESENTANTE) REPRESENTANTE,
                                       0 VALOR_RECEBIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                       NVL(T.CODIGO_OBJETO_CUSTO, 0.1) COD_OBJ_CUSTO,
                                       NVL(O.DESCRICAO, 'Sem Objeto de Custo') DESC_OBJ_CUSTO,
                                       DECODE(:CODIGO_OBJETO_CUSTO, 0, '< Todos >', NVL(O.DESCRICAO, 'Sem Objeto de Custo')) P_OBJETO_CUSTO,
                                       T.CODIGO_INDICE CODIGO_INDICE
                                  FROM VELTO_FIN.RECEBIMENTO_TITULO R
                                       INNER JOIN VELTO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                                       INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                       LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                       LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                       LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
                                       INNER JOIN VELTO_FIN.REGIAO_USUARIO RU ON RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER
                                       LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
                                       LEFT JOIN VELTO_FIN.TIPO_BAIXA B ON B.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA
                                 WHERE (NVL(T.CODIGO_OBJETO_CUSTO, 0.1) = :CODIGO_OBJETO_CUSTO OR :CODIGO_OBJETO_CUSTO = 0)
                                   AND (:TodasEmpresas = 1 OR (:TodasEmpresas = 0 AND T.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)))
                                   AND T.CODIGO_EMPRESA_LOCAL = DECODE(:EMPRESA_LOCAL, 0, T.CODIGO_EMPRESA_LOCAL, :EMPRESA_LOCAL)
                                   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)
                                   AND (NVL(CLI.CGC, 'X') = :CLIENTE OR :CLIENTE IS NULL)
                                   AND (NVL(CLI.CGC_MATRIZ, 'X') = :CLIENTE_MATRIZ OR :CLIENTE_MATRIZ IS NULL)
                                   AND (NVL(T.ID_ESPECIE_COBRANCA, 0) = :ESPECIE_COBRANCA OR :ESPECIE_COBRANCA = 0)
                                   AND (NVL(T.CODIGO_BANCO, 0) = :BANCO OR :BANCO = 0)
                                   AND (NVL(T.CODIGO_REPRESENTANTE, 0) = :REPRESENTANTE OR :REPRESENTANTE = 0)
                                   AND (NVL(CLI.SEQUENCIAL_REGIAO_VENDA, 0) = :REGIAO OR :REGIAO = 0)
                                   AND (NVL(CLI.SEQUENCIAL_TIPO_CLIENTE, 0) = :TIPO_CLIENTE OR :TIPO_CLIENTE = 0)
                                   /*ESPECIE(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) /*ESPECIE(F)*/
                                   /*ESPECIEDESC(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4) /*ESPECIEDESC(F)*/
                                   AND T.ORIGEM IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)
                                   /*BAIXA_PERDA(I)*/ AND T.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/
                                   /*BORDERO(I)*/ AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO /*BORDERO(F)*/
                                   AND (:LISTAR_TITULOS_BORDERO = 1 OR (:LISTAR_TITULOS_BORDERO = 0 AND T.SEQUENCIAL_BORDERO IS NULL))
                                   AND NOT EXISTS (SELECT 1
                                                     FROM VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR
                                                          INNER JOIN VELTO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RTR.SEQUENCIAL_NOTA_SAIDA
                                                    WHERE RTR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                      AND NS.SITUACAO IN ('C', 'R'))
                                   AND R.DATA <= :DATA_BASE
                                   AND R.CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA, 1, :COD_TIPO_BAIXA, R.CODIGO_TIPO_BAIXA)
                                   AND :LIQUIDADOS = 'S'
                                   /*VENCIMENTO(I)*/ AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.DATA_EMISSAO <= :DATA_BASE /*VENCIMENTO(F)*/
                                   /*BAIXA(I)*/ AND R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*BAIXA(F)*/
                                   /*EMISSAO(I)*/ AND T.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*EMISSAO(F)*/
                                   /*BAIXA_CANCELAMENTO(I)*/ AND B.TIPO <> 'N' /*BAIXA_CANCELAMENTO(F)*/
                                UNION ALL
                                /* BAIXADOS - INSTRUÇÃO DE BAIXA */
                                SELECT 'TIT' TIPO_DOC,
                                       'L' TIPO,
                                       'RT' TIPO_LIQUIDACAO,
                                       E.CODIGO_ESPECIE ESPECIE,
                                       T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                       T.NUMERO_TITULO NUMERO_TITULO,
                                       T.CODIGO_EMPRESA CODIGO_EMPRESA,
                                       T.DATA_EMISSAO DATA_EMISSAO,
                                       T.DATA_VENCIMENTO DATA_VENCIMENTO,
                                       T.DATA_VENCIMENTO_ORIGINAL DATA_VENCIMENTO_ORIGINAL,
                                       T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                       T.CODIGO_BANCO CODIGO_BANCO,
                                       CLI.CODIGO_CLIENTE CODIGO_CLIENTE,
                                       CLI.ID_ENTIDADE ID_ENTIDADE,
                                       CLI.RAZAO_SOCIAL || ' - ' || TO_CHAR(CLI.CODIGO_CLIENTE) SACADO,
                                       TO_CHAR(CLI.CODIGO_CLIENTE) || ' - ' || CLI.RAZAO_SOCIAL CLIENTE,
                                       VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO(CLI.CODIGO_CLIENTE) LIMITE_CREDITO,
                                       CLI.FONE FONE,
                                       T.VALOR VALOR,
                                       NULL TIPO_BAIXA,
                                       T.DATA_BAIXA DATA_LIQUIDACAO,
                                       NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, T.DATA_BAIXA - 1), 0) VALOR_BRUTO,
                                       0 ACRESCIMO,
                                       0 DESCONTO,
                                       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', NULL) TIPO_AGRUPAMENTO,
                                       NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, T.DATA_BAIXA - 1), 0) VALOR_LIQUIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                       DECODE(T.SEQUENCIAL_BORDERO, NULL, NULL, SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(T.SEQUENCIAL_BORDERO), 1, 100)) NEGOCIADO_BORDERO,
                                       COB.ID_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA,
                                       SUBSTR(COB.DESCRICAO, 1, 3) ESPECIE_COBRANCA,
                                       COB.DESCRICAO DESC_ESPECIE_COBRANCA,
                                       RE.CODIGO_REPRESENTANTE CODIGO_REPRESENTANTE,
                                       RE.RAZAO_SOCIAL || ' - ' || TO_CHAR(RE.CODIGO_REPRESENTANTE) REPRESENTANTE,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO(T.SEQUENCIAL_TITULO_RECEBER, T.DATA_BAIXA + 1) VALOR_RECEBIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, T.DATA_BAIXA) VALOR_ATUALIZADO,
                                       NVL(T.CODIGO_OBJETO_CUSTO, 0.1) COD_OBJ_CUSTO,
                                       NVL(O.DESCRICAO, 'Sem Objeto de Custo') DESC_OBJ_CUSTO,
                                       DECODE(:CODIGO_OBJETO_CUSTO, 0, '< Todos >', NVL(O.DESCRICAO, 'Sem Objeto de Custo')) P_OBJETO_CUSTO,
                                       T.CODIGO_INDICE CODIGO_INDICE
                                  FROM VELTO_FIN.TITULO_RECEBER T
                                       INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                       LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                       LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                       LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
                                       INNER JOIN VELTO_FIN.REGIAO_USUARIO RU ON RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER
                                       LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
                                 WHERE (NVL(T.CODIGO_OBJETO_CUSTO, 0.1) = :CODIGO_OBJETO_CUSTO OR :CODIGO_OBJETO_CUSTO = 0)
                                   AND (:TodasEmpresas = 1 OR (:TodasEmpresas = 0 AND T.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)))
                                   AND T.CODIGO_EMPRESA_LOCAL = DECODE(:EMPRESA_LOCAL, 0, T.CODIGO_EMPRESA_LOCAL, :EMPRESA_LOCAL)
                                   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)
                                   AND (NVL(CLI.CGC, 'X') = :CLIENTE OR :CLIENTE IS NULL)
                                   AND (NVL(CLI.CGC_MATRIZ, 'X') = :CLIENTE_MATRIZ OR :CLIENTE_MATRIZ IS NULL)
                                   AND (NVL(T.ID_ESPECIE_COBRANCA, 0) = :ESPECIE_COBRANCA OR :ESPECIE_COBRANCA = 0)
                                   AND (NVL(T.CODIGO_BANCO, 0) = :BANCO OR :BANCO = 0)
                                   AND (NVL(T.CODIGO_REPRESENTANTE, 0) = :REPRESENTANTE OR :REPRESENTANTE = 0)
                                   AND (NVL(CLI.SEQUENCIAL_REGIAO_VENDA, 0) = :REGIAO OR :REGIAO = 0)
                                   AND (NVL(CLI.SEQUENCIAL_TIPO_CLIENTE, 0) = :TIPO_CLIENTE OR :TIPO_CLIENTE = 0)
                                   /*ESPECIE(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) /*ESPECIE(F)*/
                                   /*ESPECIEDESC(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4) /*ESPECIEDESC(F)*/
                                   AND T.ORIGEM IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)
                                   /*BAIXA_PERDA(I)*/ AND T.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/
                                   /*BORDERO(I)*/ AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO /*BORDERO(F)*/
                                   AND (:LISTAR_TITULOS_BORDERO = 1 OR (:LISTAR_TITULOS_BORDERO = 0 AND T.SEQUENCIAL_BORDERO IS NULL))
                                   AND NOT EXISTS (SELECT 1
                                                     FROM VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR
                                                          INNER JOIN VELTO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RTR.SEQUENCIAL_NOTA_SAIDA
                                                    WHERE RTR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                      AND NS.SITUACAO IN ('C', 'R'))
                                   AND T.DATA_BAIXA IS NOT NULL
                                   AND NVL(T.CODIGO_TIPO_BAIXA, 0) = DECODE(:TIPO_BAIXA, 1, :COD_TIPO_BAIXA, NVL(T.CODIGO_TIPO_BAIXA, 0))
                                   AND :LIQUIDADOS = 'S'
                                   /*VENCIMENTO(I)*/ AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.DATA_EMISSAO <= :DATA_BASE /*VENCIMENTO(F)*/
                                   /*EMISSAO(I)*/ AND T.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*EMISSAO(F)*/
                                   AND NOT EXISTS (SELECT 1 FROM VELTO_FIN.RECEBIMENTO_TITULO RB WHERE RB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
                                   AND NOT EXISTS (SELECT 1 FROM VELTO_FIN.RECEBIMENTO_FATURA RB WHERE RB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
                                   AND NOT EXISTS (SELECT 1 FROM VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE RB WHERE RB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)
                                   AND EXISTS (SELECT 1
                                                 FROM VELTO_FIN.INSTRUCAO_TITULO IB
                                                WHERE IB.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                  AND IB.DATA = T.DATA_BAIXA
                                                  /*BAIXA(I)*/ AND IB.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*BAIXA(F)*/)
                                UNION ALL
                                /* RECEBIMENTO_TITULO_CHEQUE */
                                SELECT 'TIT' TIPO_DOC,
                                       'L' TIPO,
                                       'RC' TIPO_LIQUIDACAO,
                                       E.CODIGO_ESPECIE ESPECIE,
                                       T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                       T.NUMERO_TITULO NUMERO_TITULO,
                                       T.CODIGO_EMPRESA CODIGO_EMPRESA,
                                       T.DATA_EMISSAO DATA_EMISSAO,
                                       T.DATA_VENCIMENTO DATA_VENCIMENTO,
                                       T.DATA_VENCIMENTO_ORIGINAL DATA_VENCIMENTO_ORIGINAL,
                                       T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                       T.CODIGO_BANCO CODIGO_BANCO,
                                       CLI.CODIGO_CLIENTE CODIGO_CLIENTE,
                                       CLI.ID_ENTIDADE ID_ENTIDADE,
                                       CLI.RAZAO_SOCIAL || ' - ' || TO_CHAR(CLI.CODIGO_CLIENTE) SACADO,
                                       TO_CHAR(CLI.CODIGO_CLIENTE) || ' - ' || CLI.RAZAO_SOCIAL CLIENTE,
                                       VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO(CLI.CODIGO_CLIENTE) LIMITE_CREDITO,
                                       CLI.FONE FONE,
                                       T.VALOR VALOR,
                                       R.CODIGO_TIPO_BAIXA TIPO_BAIXA,
                                       R.DATA DATA_LIQUIDACAO,
                                       NVL(R.VALOR_BRUTO, 0) VALOR_BRUTO,
                                       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMO,
                                       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTO,
                                       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', NULL) TIPO_AGRUPAMENTO,
                                       NVL(R.VALOR_LIQUIDO, 0) VALOR_LIQUIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                       DECODE(T.SEQUENCIAL_BORDERO, NULL, NULL, SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(T.SEQUENCIAL_BORDERO), 1, 100)) NEGOCIADO_BORDERO,
                                       COB.ID_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA,
                                       SUBSTR(COB.DESCRICAO, 1, 3) ESPECIE_COBRANCA,
                                       COB.DESCRICAO DESC_ESPECIE_COBRANCA,
                                       RE.CODIGO_REPRESENTANTE CODIGO_REPRESENTANTE,
                                       RE.RAZAO_SOCIAL || ' - ' || TO_CHAR(RE.CODIGO_REPRESENTANTE) REPRESENTANTE,
                                       0 VALOR_RECEBIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                       NVL(T.CODIGO_OBJETO_CUSTO, 0.1) COD_OBJ_CUSTO,
                                       NVL(O.DESCRICAO, 'Sem Objeto de Custo') DESC_OBJ_CUSTO,
                                       DECODE(:CODIGO_OBJETO_CUSTO, 0, '< Todos >', NVL(O.DESCRICAO, 'Sem Objeto de Custo')) P_OBJETO_CUSTO,
                                       T.CODIGO_INDICE CODIGO_INDICE
                                  FROM VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE R
                                       INNER JOIN VELTO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                                       INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                       LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                       LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                       LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
                                       INNER JOIN VELTO_FIN.REGIAO_USUARIO RU ON RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER
                                       LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
                                       LEFT JOIN VELTO_FIN.TIPO_BAIXA B ON B.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA
                                 WHERE (NVL(T.CODIGO_OBJETO_CUSTO, 0.1) = :CODIGO_OBJETO_CUSTO OR :CODIGO_OBJETO_CUSTO = 0)
                                   AND (:TodasEmpresas = 1 OR (:TodasEmpresas = 0 AND T.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)))
                                   AND T.CODIGO_EMPRESA_LOCAL = DECODE(:EMPRESA_LOCAL, 0, T.CODIGO_EMPRESA_LOCAL, :EMPRESA_LOCAL)
                                   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)
                                   AND (NVL(CLI.CGC, 'X') = :CLIENTE OR :CLIENTE IS NULL)
                                   AND (NVL(CLI.CGC_MATRIZ, 'X') = :CLIENTE_MATRIZ OR :CLIENTE_MATRIZ IS NULL)
                                   AND (NVL(T.ID_ESPECIE_COBRANCA, 0) = :ESPECIE_COBRANCA OR :ESPECIE_COBRANCA = 0)
                                   AND (NVL(T.CODIGO_BANCO, 0) = :BANCO OR :BANCO = 0)
                                   AND (NVL(T.CODIGO_REPRESENTANTE, 0) = :REPRESENTANTE OR :REPRESENTANTE = 0)
                                   AND (NVL(CLI.SEQUENCIAL_REGIAO_VENDA, 0) = :REGIAO OR :REGIAO = 0)
                                   AND (NVL(CLI.SEQUENCIAL_TIPO_CLIENTE, 0) = :TIPO_CLIENTE OR :TIPO_CLIENTE = 0)
                                   /*ESPECIE(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) /*ESPECIE(F)*/
                                   /*ESPECIEDESC(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4) /*ESPECIEDESC(F)*/
                                   AND T.ORIGEM IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)
                                   /*BAIXA_PERDA(I)*/ AND T.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/
                                   /*BORDERO(I)*/ AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO /*BORDERO(F)*/
                                   AND (:LISTAR_TITULOS_BORDERO = 1 OR (:LISTAR_TITULOS_BORDERO = 0 AND T.SEQUENCIAL_BORDERO IS NULL))
                                   AND NOT EXISTS (SELECT 1
                                                     FROM VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR
                                                          INNER JOIN VELTO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RTR.SEQUENCIAL_NOTA_SAIDA
                                                    WHERE RTR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                      AND NS.SITUACAO IN ('C', 'R'))
                                   AND R.DATA <= :DATA_BASE
                                   AND R.CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA, 1, :COD_TIPO_BAIXA, R.CODIGO_TIPO_BAIXA)
                                   AND :LIQUIDADOS = 'S'
                                   /*VENCIMENTO(I)*/ AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.DATA_EMISSAO <= :DATA_BASE /*VENCIMENTO(F)*/
                                   /*BAIXA(I)*/ AND R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*BAIXA(F)*/
                                   /*EMISSAO(I)*/ AND T.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*EMISSAO(F)*/
                                   /*BAIXA_CANCELAMENTO(I)*/ AND B.TIPO <> 'N' /*BAIXA_CANCELAMENTO(F)*/
                                UNION ALL
                                /* RECEBIMENTO_FATURA */
                                SELECT 'TIT' TIPO_DOC,
                                       'L' TIPO,
                                       'RF' TIPO_LIQUIDACAO,
                                       E.CODIGO_ESPECIE ESPECIE,
                                       T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                       T.NUMERO_TITULO NUMERO_TITULO,
                                       T.CODIGO_EMPRESA CODIGO_EMPRESA,
                                       T.DATA_EMISSAO DATA_EMISSAO,
                                       T.DATA_VENCIMENTO DATA_VENCIMENTO,
                                       T.DATA_VENCIMENTO_ORIGINAL DATA_VENCIMENTO_ORIGINAL,
                                       T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                       T.CODIGO_BANCO CODIGO_BANCO,
                                       CLI.CODIGO_CLIENTE CODIGO_CLIENTE,
                                       CLI.ID_ENTIDADE ID_ENTIDADE,
                                       CLI.RAZAO_SOCIAL || ' - ' || TO_CHAR(CLI.CODIGO_CLIENTE) SACADO,
                                       TO_CHAR(CLI.CODIGO_CLIENTE) || ' - ' || CLI.RAZAO_SOCIAL CLIENTE,
                                       VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO(CLI.CODIGO_CLIENTE) LIMITE_CREDITO,
                                       CLI.FONE FONE,
                                       T.VALOR VALOR,
                                       R.CODIGO_TIPO_BAIXA TIPO_BAIXA,
                                       R.DATA DATA_LIQUIDACAO,
                                       NVL(R.VALOR_BRUTO, 0) VALOR_BRUTO,
                                       NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMO,
                                       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTO,
                                       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', NULL) TIPO_AGRUPAMENTO,
                                       R.VALOR_LIQUIDO VALOR_LIQUIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                       DECODE(T.SEQUENCIAL_BORDERO, NULL, NULL, SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(T.SEQUENCIAL_BORDERO), 1, 100)) NEGOCIADO_BORDERO,
                                       COB.ID_ESPECIE_COBRANCA ID_ESPECIE_COBRANCA,
                                       SUBSTR(COB.DESCRICAO, 1, 3) ESPECIE_COBRANCA,
                                       COB.DESCRICAO DESC_ESPECIE_COBRANCA,
                                       RE.CODIGO_REPRESENTANTE CODIGO_REPRESENTANTE,
                                       RE.RAZAO_SOCIAL || ' - ' || TO_CHAR(RE.CODIGO_REPRESENTANTE) REPRESENTANTE,
                                       0 VALOR_RECEBIDO,
                                       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                       NVL(T.CODIGO_OBJETO_CUSTO, 0.1) COD_OBJ_CUSTO,
                                       NVL(O.DESCRICAO, 'Sem Objeto de Custo') DESC_OBJ_CUSTO,
                                       DECODE(:CODIGO_OBJETO_CUSTO, 0, '< Todos >', NVL(O.DESCRICAO, 'Sem Objeto de Custo')) P_OBJETO_CUSTO,
                                       T.CODIGO_INDICE CODIGO_INDICE
                                  FROM VELTO_FIN.RECEBIMENTO_FATURA R
                                       INNER JOIN VELTO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                                       INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                       LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                       LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                       LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
                                       INNER JOIN VELTO_FIN.REGIAO_USUARIO RU ON RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER
                                       LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                       LEFT JOIN VELTO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO
                                       INNER JOIN VELTO_FIN.TIPO_BAIXA B ON B.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA
                                 WHERE (NVL(T.CODIGO_OBJETO_CUSTO, 0.1) = :CODIGO_OBJETO_CUSTO OR :CODIGO_OBJETO_CUSTO = 0)
                                   AND (:TodasEmpresas = 1 OR (:TodasEmpresas = 0 AND T.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2)))
                                   AND T.CODIGO_EMPRESA_LOCAL = DECODE(:EMPRESA_LOCAL, 0, T.CODIGO_EMPRESA_LOCAL, :EMPRESA_LOCAL)
                                   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)
                                   AND (NVL(CLI.CGC, 'X') = :CLIENTE OR :CLIENTE IS NULL)
                                   AND (NVL(CLI.CGC_MATRIZ, 'X') = :CLIENTE_MATRIZ OR :CLIENTE_MATRIZ IS NULL)
                                   AND (NVL(T.ID_ESPECIE_COBRANCA, 0) = :ESPECIE_COBRANCA OR :ESPECIE_COBRANCA = 0)
                                   AND (NVL(T.CODIGO_BANCO, 0) = :BANCO OR :BANCO = 0)
                                   AND (NVL(T.CODIGO_REPRESENTANTE, 0) = :REPRESENTANTE OR :REPRESENTANTE = 0)
                                   AND (NVL(CLI.SEQUENCIAL_REGIAO_VENDA, 0) = :REGIAO OR :REGIAO = 0)
                                   AND (NVL(CLI.SEQUENCIAL_TIPO_CLIENTE, 0) = :TIPO_CLIENTE OR :TIPO_CLIENTE = 0)
                                   /*ESPECIE(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) /*ESPECIE(F)*/
                                   /*ESPECIEDESC(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 4) /*ESPECIEDESC(F)*/
                                   AND T.ORIGEM IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)
                                   /*BAIXA_PERDA(I)*/ AND T.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/
                                   /*BORDERO(I)*/ AND T.SEQUENCIAL_BORDERO = :SEQUENCIAL_BORDERO /*BORDERO(F)*/
                                   AND (:LISTAR_TITULOS_BORDERO = 1 OR (:LISTAR_TITULOS_BORDERO = 0 AND T.SEQUENCIAL_BORDERO IS NULL))
                                   AND NOT EXISTS (SELECT 1
                                                     FROM VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER RTR
                                                          INNER JOIN VELTO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RTR.SEQUENCIAL_NOTA_SAIDA
                                                    WHERE RTR.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                      AND NS.SITUACAO IN ('C', 'R'))
                                   AND R.DATA <= :DATA_BASE
                                   AND R.CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA, 1, :COD_TIPO_BAIXA, R.CODIGO_TIPO_BAIXA)
                                   AND :LIQUIDADOS = 'S'
                                   AND B.TIPO IN ('D', 'F', 'N', 'CD')
                                   /*VENCIMENTO(I)*/ AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND T.DATA_EMISSAO <= :DATA_BASE /*VENCIMENTO(F)*/
                                   /*BAIXA(I)*/ AND R.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*BAIXA(F)*/
                                   /*EMISSAO(I)*/ AND T.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*EMISSAO(F)*/
                                   /*BAIXA_CANCELAMENTO(I)*/ AND B.TIPO <> 'N' /*BAIXA_CANCELAMENTO(F)*/
                                /*LIQUIDADOS(F)*/
                               ) X
                               -- @peca juncao_abatimento
                       ) X1
                 ORDER BY CHAVE
               ) REL
               LEFT JOIN (SELECT EN.ID_ENTIDADE, EN.CONTATO FROM VELTO_VEN.ENTIDADE EN) ENT ON ENT.ID_ENTIDADE = REL.ID_ENTIDADE
         WHERE (NVL(REL.CODIGO_INDICE, 0) = :Indice OR :Indice = 0)
           AND REL.VALOR_LIQUIDO > 0
       ) TMP
ORDER BY DESC_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, QTD_TITULO, TIPO_SIT
