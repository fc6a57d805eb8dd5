-- Open value and amount received of a title at a date.
-- Rules: 0 once written off (DATA_BAIXA or DATA_BAIXA_PERDA on or before the date);
-- otherwise face value + value-changing instructions - principal settled by receipts of
-- all three kinds, everything dated on or before the date's day; never below 0.

INSERT INTO "VELTO_FIN.INSTRUCAO_COBRANCA" (CODIGO_INSTRUCAO_COBRANCA, TIPO_MODIFICACAO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES
  (3, 'A', 'A', 1),    -- abatement
  (4, 'S', 'A', 1),    -- reverses an abatement
  (8, NULL, 'A', 1),   -- abatement with an empty kind: counts as 'A'
  (9, 'A', 'V', 1),    -- adds to the face value
  (2, 'A', 'D', 1),    -- due date change: no amount
  (1, NULL, NULL, 0),  -- protest: changes nothing
  (13, 'A', 'A', 0);   -- an abatement that does not update the title

INSERT INTO "VELTO_FIN.TITULO_RECEBER" (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, VALOR, DATA_EMISSAO, DATA_VENCIMENTO, DATA_BAIXA, DATA_BAIXA_PERDA) VALUES
  (1, 1, 1000.00, D('2024-01-10'), D('2024-02-10'), NULL, NULL),
  (2, 1, 0.30, D('2024-01-10'), D('2024-02-10'), NULL, NULL),
  (3, 1, 500.00, D('2024-01-10'), D('2024-02-10'), D('2024-03-01'), NULL),
  (4, 1, 500.00, D('2024-01-10'), D('2024-02-10'), NULL, D('2024-04-01')),
  (5, 1, 800.00, D('2024-01-10'), D('2024-02-10'), NULL, NULL),
  (6, 1, 100.00, D('2024-01-10'), D('2024-02-10'), NULL, NULL),
  (7, 1, 100.00, D('2024-01-10'), D('2024-02-10'), NULL, NULL),
  (8, 1, NULL, D('2024-01-10'), D('2024-02-10'), NULL, NULL);

-- receipts of the three kinds on title 1; one on the afternoon of 15/02, one in the future
INSERT INTO "VELTO_FIN.RECEBIMENTO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, ACRESCIMO1, ACRESCIMO2, DESCONTO1, DESCONTO2, VALOR_LIQUIDO) VALUES
  (1, D('2024-02-01'), 200.00, 0, 0, 0, 0, 200.00),
  (1, D('2024-02-15 14:30'), 100.00, 5.00, 1.50, 0, 0, 106.50),
  (1, D('2024-06-01'), 50.00, 0, 0, 0, 0, 50.00);
INSERT INTO "VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE" (SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES
  (1, D('2024-03-01'), 150.00, 150.00);
-- an invoice receipt with a discount: the gross amount settles the principal
INSERT INTO "VELTO_FIN.RECEBIMENTO_FATURA" (SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, DESCONTO1, DESCONTO2, VALOR_LIQUIDO) VALUES
  (1, D('2024-03-05'), 100.00, 10.00, NULL, 90.00);

-- case: nothing happened yet
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, D('2024-01-31')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(1, D('2024-01-31'));
> 1000|0
-- case: a receipt counts from its own day on
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, D('2024-02-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(1, D('2024-02-01'));
> 800|200
-- case: a receipt made in the afternoon counts for a date given at midnight of that day
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, D('2024-02-15')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(1, D('2024-02-15'));
> 700|306.5
-- case: cheque and invoice receipts count; the invoice's discount settles principal too
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, D('2024-03-05')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(1, D('2024-03-05'));
> 450|546.5
-- case: all receipts, the future one included, at a later date
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, D('2024-07-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(1, D('2024-07-01'));
> 400|596.5

-- case: a title paid in cents that do not add up in binary is exactly 0
INSERT INTO "VELTO_FIN.RECEBIMENTO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES
  (2, D('2024-02-01'), 0.10, 0.10), (2, D('2024-02-02'), 0.20, 0.20);
@sqlite-only
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(2, D('2024-02-02')) = 0, typeof("VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(2, D('2024-02-02'))), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(2, D('2024-02-02')) = 0.3;
> 1|real|1

-- case: written off: open until the day before, 0 from the write-off day on
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(3, D('2024-02-29')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(3, D('2024-03-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(3, D('2024-03-01 23:59'));
> 500|0|0
-- case: written off as a loss
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(4, D('2024-03-31')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(4, D('2024-04-01'));
> 500|0

-- instructions on title 5: abatement 100, reversal of 30 of it, an empty-kind abatement
-- of 10, an increase of 50 written with a decimal comma, a due date change whose
-- complement is no amount, a protest, and an abatement that does not update the title
INSERT INTO "VELTO_FIN.INSTRUCAO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO) VALUES
  (5, D('2024-01-20'), 3, '100.00'),
  (5, D('2024-01-25'), 4, '30'),
  (5, D('2024-01-26'), 8, ' 10,00 '),
  (5, D('2024-02-01'), 9, '50,00'),
  (5, D('2024-02-01'), 2, '10/03/2024'),
  (5, D('2024-02-01'), 1, 'CARTORIO'),
  (5, D('2024-02-01'), 13, '999'),
  (5, D('2024-05-01'), 3, NULL),
  (5, D('2024-05-02'), 3, '');
-- case: each instruction counts from its own day
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(5, D('2024-01-19')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(5, D('2024-01-20')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(5, D('2024-01-25')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(5, D('2024-01-26')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(5, D('2024-02-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(5, D('2024-06-01'));
> 800|700|730|720|770|770

-- case: paid beyond the open value: 0, never negative; the money received stays as paid
INSERT INTO "VELTO_FIN.RECEBIMENTO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (6, D('2024-02-01'), 120.00, 120.00);
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(6, D('2024-02-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(6, D('2024-02-01'));
> 0|120

-- case: a receipt without a gross amount settles its net amount less additions plus discounts
INSERT INTO "VELTO_FIN.RECEBIMENTO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, ACRESCIMO1, DESCONTO2, VALOR_LIQUIDO) VALUES (7, D('2024-02-01'), 4.00, 2.00, 50.00);
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(7, D('2024-02-01'));
> 52
-- case: a receipt without a date never counts
INSERT INTO "VELTO_FIN.RECEBIMENTO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, VALOR_BRUTO, VALOR_LIQUIDO) VALUES (7, NULL, 10.00, 10.00);
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(7, D('2030-01-01'));
> 52

-- case: a title without a face value is worth 0
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(8, D('2024-02-01'));
> 0
-- case: unknown title, null title, null date: NULL
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(999, D('2024-02-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(NULL, D('2024-02-01')), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, NULL), "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO"(999, D('2024-02-01'));
> NULL|NULL|NULL|NULL
-- case: the date may come as dd/mm/yyyy text and the title as numeric text
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"('1', '01/02/2024');
> 800
-- case: a date that is no date (the server says ORA-01861, as Oracle does)
@sqlite-only
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(1, '31/02/2024');
! ORA-01722
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"('X', D('2024-02-01'));
! ORA-01722: invalid number

-- case: an amount instruction whose complement is not a number fails the call
INSERT INTO "VELTO_FIN.INSTRUCAO_TITULO" (SEQUENCIAL_TITULO_RECEBER, DATA, CODIGO_INSTRUCAO_COBRANCA, COMPLEMENTO) VALUES (6, D('2024-01-15'), 3, 'DEZ REAIS');
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(6, D('2024-01-20'));
! ORA-01722: invalid number
-- ... but not before the instruction's date
SELECT "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(6, D('2024-01-14'));
> 100
-- case: the functions run per row inside a query (the report's use)
SELECT SEQUENCIAL_TITULO_RECEBER, "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(SEQUENCIAL_TITULO_RECEBER, D('2024-03-01')) FROM "VELTO_FIN.TITULO_RECEBER" WHERE SEQUENCIAL_TITULO_RECEBER IN (1, 3, 4) AND "VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"(SEQUENCIAL_TITULO_RECEBER, D('2024-03-01')) > 0 ORDER BY 1;
> 1|550
> 4|500
