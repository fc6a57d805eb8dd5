-- Post-dated cheques: open value is the face value until the cheque is cleared
-- (DATA_BAIXA) or written off as a loss (DATA_BAIXA_PERDA); the amount received is the
-- face value once cleared (nothing for a loss); the updated value is the open value at
-- the quotation of the cheque's index. No fine, interest or discount on a cheque.
INSERT INTO "VELTO_FIN.MOVIMENTO_INDICE" (CODIGO_INDICE, DATA, VALOR) VALUES (2, D('2024-01-01'), 5.0);
INSERT INTO "VELTO_FIN.CHEQUE_PRE" (SEQUENCIAL_CHEQUE_PRE, VALOR, DATA, VENCIMENTO, DATA_BAIXA, DATA_BAIXA_PERDA, CODIGO_INDICE) VALUES
  (101, 250.50, D('2024-01-05'), D('2024-03-05'), NULL, NULL, 1),
  (102, 300.00, D('2024-01-05'), D('2024-02-05'), D('2024-02-06'), NULL, 1),
  (103, 400.00, D('2024-01-05'), D('2024-02-05'), NULL, D('2024-04-01'), NULL),
  (104, 10.00, D('2024-01-05'), D('2024-02-05'), NULL, NULL, 2),
  (105, 10.00, D('2024-01-05'), D('2024-02-05'), NULL, NULL, 3);

-- case: open cheque, before and long after its due date (no charges on cheques)
SELECT "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO"(101, D('2024-02-01')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO"(101, D('2024-02-01')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO"(101, D('2024-12-01'));
> 250.5|0|250.5
-- case: cleared cheque: open until the day before, received from that day
SELECT "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO"(102, D('2024-02-05')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO"(102, D('2024-02-05')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO"(102, D('2024-02-06')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO"(102, D('2024-02-06')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO"(102, D('2024-02-06'));
> 300|0|0|300|0
-- case: lost cheque: nothing open, nothing received
SELECT "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO"(103, D('2024-03-31')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO"(103, D('2024-04-01')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO"(103, D('2024-04-01'));
> 400|0|0
-- case: a cheque in another index is converted; without quotations it is unknown
SELECT "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO"(104, D('2024-02-01')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO"(105, D('2024-02-01'));
> 50|NULL
-- case: unknown cheque and null arguments
SELECT "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO"(1, D('2024-02-01')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO"(NULL, D('2024-02-01')), "VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO"(101, NULL);
> NULL|NULL|NULL
-- case: a cheque's number names no title: the title functions give NULL for it
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA"(101, D('2024-12-01'));
> NULL
