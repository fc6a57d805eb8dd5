SELECT RES.*,
       SUM(LINHAS) OVER() TOTAL_LINHAS
  FROM (
        SELECT TIT.CODIGO_INDICE,
               TIT.DESCRICAO_INDICE,
               ROUND(SUM(TIT.ACRESCIMO), 2) ACRESCIMO,
               ROUND(SUM(TIT.DESCONTO), 2) DESCONTO,
               ROUND(SUM(TIT.VALOR), 2) VALOR,
               ROUND(SUM(TIT.VALOR_BRUTO), 2) VALOR_BRUTO,
               ROUND(SUM(TIT.VALOR_ATUALIZADO), 2) VALOR_ATUALIZADO,
               ROUND(SUM(TIT.VALOR_PENDENTE), 2) VALOR_PENDENTE,
               ROUND(SUM(TIT.VALOR_LIQUIDADO), 2) VALOR_LIQUIDADO,
               ROUND(SUM(TIT.VALOR_ACRESCIMOS), 2) VALOR_ACRESCIMOS,
               ROUND(SUM(TIT.VALOR_DESCONTOS), 2) VALOR_DESCONTOS,
               COUNT(*) linhas,
               COUNT(DISTINCT Codigo_Indice) over( )qtd_indices,
               :DATA_INICIAL P_DATA_INICIAL,
               :DATA_FINAL P_DATA_FINAL,
               ROUND(SUM(TIT.ABATIMENTO), 2) ABATIMENTO,
               :SEQUENCIAL_BORDERO SEQUENCIAL_BORDERO
          FROM (
                SELECT REL.CODIGO_INDICE,
                       REL.DESCRICAO_INDICE,
                       REL.SEQUENCIAL_TITULO_RECEBER,
                       REL.TIPO_DOC,
                       SUM(REL.ACRESCIMO) ACRESCIMO,
                       SUM(REL.DESCONTO) DESCONTO,
                       MAX(REL.VALOR) VALOR,
                       SUM(REL.VALOR_BRUTO) VALOR_BRUTO,
                       SUM(REL.VALOR_ATUALIZADO) VALOR_ATUALIZADO,
                       SUM(REL.VALOR_ABERTO) VALOR_PENDENTE,
                       SUM(DECODE(REL.TIPO, 'A', NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA(REL.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0) + NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MORA(REL.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0), 0)) VALOR_ACRESCIMOS,
                       DECODE(:LIQUIDADOS, 'S', 0, SUM(DECODE(REL.TIPO, 'A', NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_DESCONTO(REL.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0), 0))) VALOR_DESCONTOS,
                       SUM(DECODE(REL.TIPO,'L',REL.VALOR_LIQUIDO,DECODE(:PENDENTES,'S',DECODE(:LIQUIDADOS,'S',VALOR_RECEBIDO,0)))) VALOR_LIQUIDADO,
                       SUM(REL.ABATIMENTO) ABATIMENTO
                  FROM (
                        SELECT X1.TIPO_DOC,
                               X1.TIPO,
                               X1.TIPO_LIQUIDACAO,
                               X1.SEQUENCIAL_TITULO_RECEBER,
                               X1.CHAVE,
                               DECODE( ROW_NUMBER() OVER(PARTITION BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC ORDER BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR, 0) VALOR,
                               X1.VALOR_BRUTO,
                               X1.ACRESCIMO,
                               X1.DESCONTO,
                               X1.VALOR_LIQUIDO,
                               DECODE( ROW_NUMBER() OVER(PARTITION BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC ORDER BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR_ABERTO, 0) VALOR_ABERTO,
                               X1.VALOR_RECEBIDO,
                               DECODE( ROW_NUMBER() OVER(PARTITION BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC ORDER BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR_ATUALIZADO, 0) VALOR_ATUALIZADO,
                               X1.CODIGO_INDICE,
                               X1.DESCRICAO_INDICE,
                               DECODE( ROW_NUMBER() OVER(PARTITION BY CHAVE ORDER BY CHAVE, TIPO, TIPO_LIQUIDACAO), 1, ABATIMENTO, 0) ABATIMENTO
                          FROM (
                                SELECT X.*,
                                       NVL((
                                           -- @peca abatimento_do_titulo
                                           ),0) ABATIMENTO
                                  FROM (
                                        /*PENDENTES(I)*/
                                        SELECT 'TIT' TIPO_DOC,
                                               'A' TIPO,
                                               'PE' TIPO_LIQUIDACAO,
                                               T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                               T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                               T.VALOR VALOR,
                                               0 VALOR_BRUTO,
                                               0 ACRESCIMO,
                                               0 DESCONTO,
                                               NVL(VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE), 0) VALOR_LIQUIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_RECEBIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                               T.CODIGO_INDICE CODIGO_INDICE,
                                               IND.DESCRICAO DESCRICAO_INDICE
                                          FROM VELTO_FIN.TITULO_RECEBER T
                                               INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                               INNER JOIN VELTO_FIN.INDICE IND ON IND.CODIGO_INDICE = T.CODIGO_INDICE
                                               LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                               LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                               LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                               LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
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
                                           AND (NVL(:LIQUIDADOS, 'N') <> 'S'
                                                OR NOT (EXISTS (SELECT 1
                                                                  FROM VELTO_FIN.INSTRUCAO_TITULO IX
                                                                       INNER JOIN VELTO_FIN.PARAMETROS PX ON PX.CODIGO_EMPRESA = T.CODIGO_EMPRESA
                                                                 WHERE IX.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                                   AND IX.DATA <= :DATA_BASE
                                                                   AND IX.CODIGO_INSTRUCAO_COBRANCA IN (PX.CODIGO_INSTRUCAO_PARCIAL, PX.INSTRUCAO_PARCIAL_DEPOSITO,
                                                                                                        PX.INSTRUCAO_INTEGRAL_DEPOSITO, PX.CODIGO_BONIFICACAO,
                                                                                                        PX.CLASSIFICACAO_COM_ENVIO, PX.CLASSIFICACAO_SEM_ENVIO)
                                                                   /*BAIXA(I)*/ AND IX.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL /*BAIXA(F)*/)
                                                        OR EXISTS (SELECT 1
                                                                     FROM VELTO_FIN.RECEBIMENTO_TITULO RX
                                                                    WHERE RX.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                                      AND RX.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
                                                                      AND RX.DATA <= :DATA_BASE)
                                                        OR EXISTS (SELECT 1
                                                                     FROM VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE RX
                                                                    WHERE RX.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                                      AND RX.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
                                                                      AND RX.DATA <= :DATA_BASE)
                                                        OR EXISTS (SELECT 1
                                                                     FROM VELTO_FIN.RECEBIMENTO_FATURA RX
                                                                    WHERE RX.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER
                                                                      AND RX.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL
                                                                      AND RX.DATA <= :DATA_BASE)))
                                           /*QUEBRA_RESUMO*/
                                        UNION ALL
                                        SELECT 'CHE' TIPO_DOC,
                                               'A' TIPO,
                                               'PE' TIPO_LIQUIDACAO,
                                               C.SEQUENCIAL_CHEQUE_PRE SEQUENCIAL_TITULO_RECEBER,
                                               C.SEQUENCIAL_CHEQUE_PRE CHAVE,
                                               C.VALOR VALOR,
                                               0 VALOR_BRUTO,
                                               0 ACRESCIMO,
                                               0 DESCONTO,
                                               VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_LIQUIDO,
                                               VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_ABERTO,
                                               VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_RECEBIDO,
                                               VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO(C.SEQUENCIAL_CHEQUE_PRE, :DATA_BASE) VALOR_ATUALIZADO,
                                               1 CODIGO_INDICE,
                                               IND.DESCRICAO DESCRICAO_INDICE
                                          FROM VELTO_FIN.CHEQUE_PRE C
                                               INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = C.SEQUENCIAL_ESPECIE_TITULO
                                               INNER JOIN VELTO_FIN.INDICE IND ON IND.CODIGO_INDICE = C.CODIGO_INDICE
                                               LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                                               LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = C.CODIGO_REPRESENTANTE
                                               LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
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
                                           AND DECODE(:CODIGO_OBJETO_CUSTO,0,0.1,:CODIGO_OBJETO_CUSTO) = 0.1
                                           /*QUEBRA_RESUMO_CHEQUE*/
                                        /*LIQUIDADOS(I)*/
                                        UNION ALL
                                        /*PENDENTES(F)*/
                                        /* RECEBIMENTO_TITULO */
                                        SELECT 'TIT' TIPO_DOC,
                                               'L' TIPO,
                                               'RT' TIPO_LIQUIDACAO,
                                               T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                               T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                               T.VALOR VALOR,
                                               NVL(R.VALOR_BRUTO, 0) VALOR_BRUTO,
                                               NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMO,
                                               NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTO,
                                               NVL(R.VALOR_LIQUIDO, 0) VALOR_LIQUIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                               0 VALOR_RECEBIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                               T.CODIGO_INDICE CODIGO_INDICE,
                                               IND.DESCRICAO DESCRICAO_INDICE
                                          FROM VELTO_FIN.RECEBIMENTO_TITULO R
                                               INNER JOIN VELTO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                                               INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                               INNER JOIN VELTO_FIN.INDICE IND ON IND.CODIGO_INDICE = T.CODIGO_INDICE
                                               LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                               LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                               LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                               LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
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
                                           /*QUEBRA_RESUMO*/
                                        UNION ALL
                                        /* RECEBIMENTO_TITULO_CHEQUE */
                                        SELECT 'TIT' TIPO_DOC,
                                               'L' TIPO,
                                               'RC' TIPO_LIQUIDACAO,
                                               T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                               T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                               T.VALOR VALOR,
                                               NVL(R.VALOR_BRUTO, 0) VALOR_BRUTO,
                                               NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMO,
                                               NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTO,
                                               NVL(R.VALOR_LIQUIDO, 0) VALOR_LIQUIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                               0 VALOR_RECEBIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                               T.CODIGO_INDICE CODIGO_INDICE,
                                               IND.DESCRICAO DESCRICAO_INDICE
                                          FROM VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE R
                                               INNER JOIN VELTO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                                               INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                               INNER JOIN VELTO_FIN.INDICE IND ON IND.CODIGO_INDICE = T.CODIGO_INDICE
                                               LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                               LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                               LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                               LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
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
                                           /*QUEBRA_RESUMO*/
                                        UNION ALL
                                        /* RECEBIMENTO_FATURA */
                                        SELECT 'TIT' TIPO_DOC,
                                               'L' TIPO,
                                               'RF' TIPO_LIQUIDACAO,
                                               T.SEQUENCIAL_TITULO_RECEBER SEQUENCIAL_TITULO_RECEBER,
                                               T.SEQUENCIAL_TITULO_RECEBER CHAVE,
                                               T.VALOR VALOR,
                                               NVL(R.VALOR_BRUTO, 0) VALOR_BRUTO,
                                               NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMO,
                                               NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTO,
                                               R.VALOR_LIQUIDO VALOR_LIQUIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ABERTO,
                                               0 VALOR_RECEBIDO,
                                               VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,
                                               T.CODIGO_INDICE CODIGO_INDICE,
                                               IND.DESCRICAO DESCRICAO_INDICE
                                          FROM VELTO_FIN.RECEBIMENTO_FATURA R
                                               INNER JOIN VELTO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
                                               INNER JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO
                                               INNER JOIN VELTO_FIN.INDICE IND ON IND.CODIGO_INDICE = T.CODIGO_INDICE
                                               LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE
                                               LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE
                                               LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
                                               LEFT JOIN VELTO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = CLI.SEQUENCIAL_REGIAO_VENDA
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
                                           /*QUEBRA_RESUMO*/
                                        /*LIQUIDADOS(F)*/
                                       ) X
                               ) X1
                       ) REL
                 WHERE REL.VALOR_LIQUIDO > 0
                   AND (NVL(REL.CODIGO_INDICE, 0) = :Indice OR :Indice = 0)
                 GROUP BY REL.CODIGO_INDICE, REL.DESCRICAO_INDICE, REL.SEQUENCIAL_TITULO_RECEBER, REL.TIPO_DOC
               ) TIT
         GROUP BY TIT.CODIGO_INDICE, TIT.DESCRICAO_INDICE
       ) RES
