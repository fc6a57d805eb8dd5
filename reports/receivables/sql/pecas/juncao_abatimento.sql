LEFT JOIN (
     SELECT AB.SEQUENCIAL_TITULO_RECEBER,
            ROUND(SUM(AB.ABATIMENTO), 2) ABATIMENTO
       FROM (
             -- @peca abatimento_integrais_origem
              WHERE I.DATA <= :DATA_BASE
                -- @peca abatimento_integrais_condicoes
             UNION ALL
             -- @peca abatimento_parciais_origem
              WHERE I.DATA <= :DATA_BASE
                -- @peca abatimento_parciais_condicoes
            ) AB
      GROUP BY AB.SEQUENCIAL_TITULO_RECEBER
) INST ON INST.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER
       AND X.TIPO_DOC = 'TIT'
