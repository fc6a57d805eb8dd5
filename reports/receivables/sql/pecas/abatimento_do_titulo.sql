SELECT ROUND(SUM(AB.ABATIMENTO), 2)
  FROM (
        -- @peca abatimento_integrais_origem
         WHERE I.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER
           AND X.TIPO_DOC = 'TIT'
           AND I.DATA <= :DATA_BASE
           -- @peca abatimento_integrais_condicoes
        UNION ALL
        -- @peca abatimento_parciais_origem
         WHERE I.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER
           AND X.TIPO_DOC = 'TIT'
           AND I.DATA <= :DATA_BASE
           -- @peca abatimento_parciais_condicoes
       ) AB
