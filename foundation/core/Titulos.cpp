/*
 * Holds the built-in caption tables for columns, tables and indexes, and answers lookups on them.
 * Column entries sit in a static array and are reached through a hash that is built once, on first
 * use, from their names. Grid rights for each table live in one delimited string that is searched
 * as text. Index key columns are found by a linear scan of their own array. Every lookup first
 * passes the given name through Maiusculas, so it matches the upper-case names the tables hold,
 * whatever case the caller used.
 */
#include "Titulos.h"

#include "Numeros.h"
#include "Textos.h"

#include <QHash>

namespace zorv {

namespace {

// One column of the dictionary: its upper-case name, its edit mask (empty for none), the type
// letter that TituloDoCampo returns for index 2, and an optional caption.
struct EntradaCampo {
    const char16_t* nome;
    const char16_t* mascara;
    char16_t tipo;
    const char16_t* titulo; // null: the name with every letter after the first in lower case
};

// Names must stay unique, because Campos() inserts them into a QHash, where a later entry with the
// same name would replace the earlier one; the order of the entries does not matter for lookup.
const EntradaCampo kCampos[] = {
    {u"CPF OU CNPJ", u"", u'C', nullptr},
    {u"TIPO", u"", u'C', nullptr},
    {u"COMBUSTÍVEL", u"", u'C', nullptr},
    {u"SITUAÇÃO PG", u"", u'C', u"Situação PG"},
    {u"TIPO DE PESSOA", u"", u'C', nullptr},
    {u"SITUAÇÃO DA CONTA", u"", u'C', nullptr},
    {u"FORMA DE PG CR", u"", u'C', u"Forma de PG C.R."},
    {u"FORMA DE PAGAMENTO CP", u"", u'C', u"Forma de pagamento"},
    {u"SITUAÇÃO DA OS", u"", u'C', nullptr},
    {u"TIPO MOVIMENTO", u"", u'C', nullptr},
    {u"JUROS EM PERCENTUAL", u"", u'L', nullptr},
    {u"MORA/MULTA EM PERCENTUAL", u"", u'L', u"Mora/Multa em percentual"},
    {u"GERAR CONTA A RECEBER", u"", u'L', nullptr},
    {u"CONTROLAR ESTOQUE", u"", u'L', nullptr},
    {u"GERAR CONTAS A PAGAR", u"", u'L', nullptr},
    {u"ATUALIZA PREÇO", u"", u'L', nullptr},
    {u"INATIVO", u"", u'L', nullptr},
    {u"DESC POR PERC", u"", u'L', u"Desc. p/perc."},
    {u"DEFEITO RECLAMADO", u"", u'M', nullptr},
    {u"INFORMAÇÕES ADICIONAIS", u"", u'M', nullptr},
    {u"RODAPÉ DA OS", u"", u'M', u"Rodapé da OS"},
    {u"OBS", u"", u'M', nullptr},
    {u"LOGO", u"", u'I', nullptr},
    {u"FOTO", u"", u'I', nullptr},
    {u"DOCUMENTO 1", u"", u'I', nullptr},
    {u"DOCUMENTO 2", u"", u'I', nullptr},
    {u"HOME-PAGE", u"", u'C', nullptr},
    {u"UF", u"!!", u'C', u"UF"},
    {u"FONE", u"(99)#9999-9999", u'C', nullptr},
    {u"CELULAR", u"(99)#9999-9999", u'C', nullptr},
    {u"FAX", u"(99)#9999-9999", u'C', nullptr},
    {u"NOME DO CLIENTE", u"@!", u'C', nullptr},
    {u"ENDEREÇO", u"@!", u'C', nullptr},
    {u"BAIRRO", u"@!", u'C', nullptr},
    {u"CIDADE", u"@!", u'C', nullptr},
    {u"PLACA OU CHASSI", u"@!", u'C', u"Placa ou Chassi"},
    {u"NOME DA EMPRESA", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO", u"@!", u'C', nullptr},
    {u"NÚMERO CONTA PAGAR", u"@!", u'C', u"Nº conta pagar"},
    {u"NOME FANTASIA/NOME", u"@!", u'C', u"Nome fantasia/Nome"},
    {u"DESCRIÇÃO DA CONTA", u"@!", u'C', nullptr},
    {u"ÚLTIMA OCORRÊNCIA", u"@!", u'C', nullptr},
    {u"FAVORECIDO", u"@!", u'C', nullptr},
    {u"CONTA CORRENTE", u"@!", u'C', u"Conta Corrente"},
    {u"AGÊNCIA", u"@!", u'C', nullptr},
    {u"TITULAR", u"@!", u'C', nullptr},
    {u"NÚMERO CONTA RECEBER", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO DA FORMA", u"@!", u'C', nullptr},
    {u"GRUPO", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO DO GRUPO", u"@!", u'C', nullptr},
    {u"INSC EST/IDENTIDADE", u"@!", u'C', u"Insc Est./Identidade"},
    {u"CAIXA POSTAL", u"@!", u'C', nullptr},
    {u"RAMO ATIVIDADE", u"@!", u'C', nullptr},
    {u"RAZÃO SOCIAL", u"@!", u'C', u"Razão Social"},
    {u"NOME", u"@!", u'C', nullptr},
    {u"COR", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO DA MARCA", u"@!", u'C', nullptr},
    {u"MARCA", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO DA COR", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO DO MODELO", u"@!", u'C', nullptr},
    {u"MODELO", u"@!", u'C', nullptr},
    {u"DESCRIÇÃO DO SUBGRUPO", u"@!", u'C', nullptr},
    {u"SUBGRUPO", u"@!", u'C', nullptr},
    {u"MOTIVO", u"@!", u'C', nullptr},
    {u"USUÁRIO", u"@!", u'C', nullptr},
    {u"REFERÊNCIA", u"@!", u'C', nullptr},
    {u"NOME FANTASIA", u"@!", u'C', nullptr},
    {u"E-MAIL", u"@a", u'C', nullptr},
    {u"FORMA DE COBRANÇA DO JUROS", u"9", u'N', nullptr},
    {u"FORMA DE DESCONTO", u"9", u'N', nullptr},
    {u"SITUAÇÃO DO ORÇAMETO", u"9", u'N', u"Situação"},
    {u"ANO INCIAL", u"9.999", u'N', nullptr},
    {u"ANO FINAL", u"9.999", u'N', nullptr},
    {u"QUANTIDADE", u"9.999,999", u'N', nullptr},
    {u"ESTOQUE INICIAL", u"9.999,999", u'N', nullptr},
    {u"ESTOQUE ATUAL", u"9.999,999", u'N', nullptr},
    {u"ENTRADAS", u"9.999,999", u'N', nullptr},
    {u"SAÍDAS", u"9.999,999", u'N', nullptr},
    {u"SALDO ANTERIOR", u"I9.999,999", u'N', nullptr},
    {u"SALDO", u"9.999,999", u'N', nullptr},
    {u"VALOR TOTAL PEÇAS", u"9.999.999,99", u'N', nullptr},
    {u"VALOR TOTAL", u"9.999.999,99", u'N', nullptr},
    {u"PREÇO DE CUSTO", u"9.999.999,99", u'N', nullptr},
    {u"SUBTOTAL", u"9.999.999,99", u'N', nullptr},
    {u"VALOR", u"9.999.999,99", u'N', nullptr},
    {u"VALOR PAGO", u"9.999.999,99", u'N', nullptr},
    {u"DESCONTOS", u"9.999.999,99", u'N', nullptr},
    {u"OUTRAS DESPESAS", u"9.999.999,99", u'N', nullptr},
    {u"OUTROS CRÉDITOS", u"9.999.999,99", u'N', nullptr},
    {u"JUROS PAGOS", u"9.999.999,99", u'N', nullptr},
    {u"JUROS", u"9.999.999,99", u'N', nullptr},
    {u"MORA/MULTA", u"9.999.999,99", u'N', u"Mora/Multa"},
    {u"PREÇO DE VENDA", u"9.999.999,99", u'N', nullptr},
    {u"DÍVIDA DA CONTA", u"9.999.999,99", u'N', nullptr},
    {u"VR DÍVIDA ANTES", u"9.999.999,99", u'N', u"Vr. dívida antes"},
    {u"TOTAL DOS PRODUTOS", u"9.999.999,99", u'N', nullptr},
    {u"TOTAL DESCONTO", u"9.999.999,99", u'N', nullptr},
    {u"TOTAL DA NOTA", u"9.999.999,99", u'N', nullptr},
    {u"VALOR DO DESCONTO", u"9.999.999,99", u'N', nullptr},
    {u"TOTAL", u"9.999.999,99", u'N', nullptr},
    {u"DESCONTO", u"9.999.999,99", u'N', nullptr},
    {u"VALOR TOTAL LIQ", u"9.999.999,99", u'N', nullptr},
    {u"PARCELA", u"99", u'C', nullptr},
    {u"VALOR UNITÁRIO", u"99.999,99", u'N', nullptr},
    {u"DATA DE NASCIMENTO", u"99/99/9999", u'D', nullptr},
    {u"DATA", u"99/99/9999", u'D', nullptr},
    {u"DATA EMISSÃO", u"99/99/9999", u'D', nullptr},
    {u"DATA VENCIMENTO", u"99/99/9999", u'D', nullptr},
    {u"DATA DA BAIXA", u"99/99/9999", u'D', nullptr},
    {u"DATA DO CHEQUE", u"99/99/9999", u'D', nullptr},
    {u"DATA ÚLTIMA BAIXA", u"99/99/9999", u'D', nullptr},
    {u"DATA FUNDAÇÃO", u"99/99/9999", u'D', nullptr},
    {u"DATA NASCIMENTO", u"99/99/9999", u'D', nullptr},
    {u"DATA ENTRADA", u"99/99/9999", u'D', nullptr},
    {u"DATA SAÍDA", u"99/99/9999", u'D', nullptr},
    {u"DATA SISTEMA", u"I99/99/9999", u'D', nullptr},
    {u"HORA ENTRADA", u"99:99", u'D', nullptr},
    {u"HORA SAÍDA", u"99:99", u'D', nullptr},
    {u"NÚMERO DO BANCO", u"999", u'C', nullptr},
    {u"SEQ", u"999", u'N', nullptr},
    {u"LANÇAMENTO", u"I999", u'N', nullptr},
    {u"ITEM", u"999", u'N', nullptr},
    {u"CONTADOR SIS", u"I999", u'N', nullptr},
    {u"JUROS POR ATRAZO", u"999,99", u'N', nullptr},
    {u"DESCONTO MÁXIMO", u"999,99", u'N', nullptr},
    {u"MARGEM DE LUCRO", u"999,99", u'N', nullptr},
    {u"KM", u"999.999", u'N', nullptr},
    {u"KM ATUAL", u"999.999", u'N', nullptr},
    {u"ANO", u"9999", u'N', nullptr},
    {u"MODELO ANO", u"9999", u'N', u"Modelo Ano"},
    {u"CARÊNCIA", u"99999", u'N', nullptr},
    {u"CEP", u"99999-999", u'C', u"CEP"},
    {u"CÓDIGO DO FORNECEDOR", u"9999999", u'C', nullptr},
    {u"CÓDIGO DO CLIENTE", u"99999999", u'C', nullptr},
    {u"CÓDIGO DA PEÇA", u"99999999", u'C', nullptr},
    {u"CÓDIGO DA OS", u"99999999", u'C', u"Código da OS"},
    {u"CÓDIGO CONTA PAGAR", u"99999999", u'C', nullptr},
    {u"NÚMERO DO CHEQUE", u"99999999", u'C', nullptr},
    {u"CÓDIGO CONTA RECEBER", u"99999999", u'C', nullptr},
    {u"Nº DA NOTA", u"99999999", u'C', nullptr},
    {u"CÓDIGO DA ENTRADA", u"99999999", u'C', nullptr},
    {u"CÓDIGO DO ORÇAMENTO", u"99999999", u'C', nullptr},
    {u"ID", u"I9999999999", u'N', nullptr},
    {u"CÓDIGO DE BARRAS", u"99999999999999", u'C', nullptr},
};

// Built on the first call through a function-local static, which C++ initialises exactly once,
// even with concurrent callers. The values point into kCampos, which lives for the whole program,
// so the stored pointers stay valid.
const QHash<QString, const EntradaCampo*>& Campos() {
    static const QHash<QString, const EntradaCampo*> mapa = [] {
        QHash<QString, const EntradaCampo*> m;
        for (const EntradaCampo& e : kCampos)
            m.insert(QString::fromUtf16(e.nome), &e);
        return m;
    }();
    return mapa;
}

// "|" table "|" flags "|" per table; flags: 1 insert, 2 edit, 4 delete.
const QString& DireitosGrade() {
    // Each table is written as |NAME|flags| with its own pair of bars, so neighbouring entries
    // show as "||". Flags 6 allow edit and delete but not insert; 7 allows all three.
    static const QString texto =
        QStringLiteral("|CLIENTES|6||CONTAS A PAGAR|6||CONTAS A RECEBER|6||CONTATOS FORNECEDOR|6||COR|7|"
                       "|DADOS DA BAIXA CR|6||ENTRADAS AVULSAS|6||FORMAS DE PAGAMENTO|6||FORNECEDORES|6|"
                       "|GRUPO|7||ITENS DA OS|6||ITENS DO ORÇAMENTO|6||MARCA DO VEICULO|7||MODELO|6|"
                       "|MOVIMENTAÇÃO DO ESTOQUE|6||NOTA DE ENTRADA|6||ORÇAMENTO|6||ORDEM DE SERVIÇO|6|"
                       "|PAGAMENTOS|6||PAGAMENTOS DA ENTRADA|6||PEÇAS OU SERVIÇOS|6||SAÍDAS AVULSAS|6|"
                       "|SUBGRUPO|6||VEICULOS DO CLIENTE|6||VEÍCULOS QUE UTILIZAM A PEÇA|6|");
    return texto;
}

// Key column captions are written in the mixed case shown to the user. A one-column entry leaves
// campos[1] null through aggregate initialisation, and CamposDoIndice skips that null.
struct EntradaIndice {
    const char16_t* nome;
    const char16_t* campos[2]; // one or two key columns
};

// Scanned in order by CamposDoIndice, so if a name appeared twice only its first entry would ever
// be used.
const EntradaIndice kIndices[] = {
    {u"CÓDIGO DA OS", {u"Código da os"}},
    {u"CÓDIGO DA OS E SEQ", {u"Código da os", u"Seq"}},
    {u"CÓDIGO DA OS E SEQ PAGAMENTO", {u"Código da os", u"Seq"}},
    {u"PLACA OU CHASSI", {u"Placa ou chassi"}},
    {u"CLIENTE E PLACA OU CHASSI", {u"Código do cliente", u"Placa ou chassi"}},
    {u"CÓDIGO DO CLIENTE", {u"Código do cliente"}},
    {u"CÓDIGO DA PEÇA", {u"Código da peça"}},
    {u"COD~LAN A61A1349", {u"Cod~lan"}},
    {u"CÓDIGO DO ORÇAMENTO", {u"Código do orçamento"}},
    {u"CÓDIGO E SEQ", {u"Código do orçamento", u"Seq"}},
    {u"CÓDIGO DA ENTRADA", {u"Código da entrada"}},
    {u"CÓDIGO DA ENTRADA E PARCELA", {u"Código da entrada", u"Parcela"}},
    {u"ID ENTRADAS AVULSAS", {u"Id"}},
    {u"ID SAÍDAS AVULSAS", {u"Id"}},
    {u"CÓDIGO DO FORNECEDOR", {u"Código do fornecedor"}},
    {u"DESCRIÇÃO DO GRUPO", {u"Descrição do grupo"}},
    {u"DESCRIÇÃO DA MARCA", {u"Descrição da marca"}},
    {u"MARCA E MODELO", {u"Marca", u"Descrição do modelo"}},
    {u"DESCRIÇÃO DA FORMA", {u"Descrição da forma"}},
    {u"COD~LAN F5C26697", {u"Cod~lan"}},
    {u"COD~LAN 9B556D74", {u"Cod~lan"}},
    {u"CÓDIGO CONTA RECEBER", {u"Código conta receber"}},
    {u"CÓDIGO CONTA PAGAR", {u"Código conta pagar"}},
    {u"CONTA RECEBER+LANÇAMENTO", {u"Código conta receber", u"Lançamento"}},
    {u"CLIENTE + VENCIMENTO", {u"Data vencimento"}},
    {u"DATA VENCIMENTO", {u"Data vencimento"}},
    {u"VENCIMENTO DA CONTA", {u"Data vencimento"}},
    {u"CÓDIGO DA ENTRADA E ITEM", {u"Código da entrada", u"Item"}},
    {u"CÓDIGO DA PEÇA ENTRADA", {u"Código da peça"}},
    {u"CÓDIGO DA PEÇA SAÍDA", {u"Código da peça"}},
    {u"CÓDIGO DA PEÇA E MODELO", {u"Código da peça", u"Modelo"}},
    {u"CÓDIGO DE BARRAS", {u"Código de barras"}},
    {u"CPF OU CNPJ", {u"Cpf ou cnpj"}},
    {u"DATA DA NOTA", {u"Data"}},
    {u"DATA ORÇAMENTO", {u"Data"}},
    {u"DATA DE NASCIMENTO", {u"Data de nascimento"}},
    {u"DESCRIÇÃO DA PEÇA", {u"Descrição"}},
    {u"DESCRIÇÃO GRUPO", {u"Grupo"}},
    {u"FORNECEDOR E Nº DA NOTA", {u"Código do fornecedor", u"Nº da nota"}},
    {u"FORNECEDOR+NOME", {u"Código do fornecedor", u"Nome"}},
    {u"FORNECEDOR+VENCIMENTO", {u"Código do fornecedor", u"Data vencimento"}},
    {u"ID", {u"Id"}},
    {u"Nº DA NOTA", {u"Nº da nota"}},
    {u"NOME DO CLIENTE", {u"Nome do cliente"}},
    {u"NOME FANTASIA/NOME", {u"Nome fantasia/nome"}},
    {u"NOME FORNECEDOR", {u"Nome fantasia/nome"}},
    {u"NÚMERO CONTA PAGAR", {u"Número conta pagar"}},
    {u"NÚMERO CONTA RECEBER", {u"Número conta receber"}},
    {u"PLACA", {u"Placa ou chassi"}},
};

// Returns the replacement whose key equals the upper-cased name. When no key matches, it returns
// the name unchanged, in the caller's own case. Keys must therefore be written in upper case or
// they can never match.
QString TraduzNome(const QString& nome,
                   std::initializer_list<std::pair<const char16_t*, const char16_t*>> pares) {
    const QString chave = Maiusculas(nome);
    for (const auto& [de, para] : pares)
        if (chave == QString::fromUtf16(de)) return QString::fromUtf16(para);
    return nome;
}

} // namespace

// For a known column, 1 gives the mask, 2 a one-letter string holding the type, and 3 the stored
// caption or, failing that, a caption made from the name; any other indice gives an empty string.
QString TituloDoCampo(const QString& nome, int indice) {
    const auto it = Campos().constFind(Maiusculas(nome));
    // An unknown name is returned as its own caption exactly as given, without upper-casing, while
    // its mask and type come back empty.
    if (it == Campos().constEnd()) return indice == 3 ? nome : QString();
    const EntradaCampo& e = **it;
    switch (indice) {
    case 1:
        return QString::fromUtf16(e.mascara);
    case 2:
        return QString(QChar(e.tipo));
    case 3: {
        if (e.titulo) return QString::fromUtf16(e.titulo);
        const QString n = QString::fromUtf16(e.nome);
        // Keeps the first letter and lowers the rest, so "VALOR TOTAL" gives "Valor total".
        // QString::toLower covers accented letters, so "ÚLTIMA OCORRÊNCIA" gives "Última
        // ocorrência".
        return n.left(1) + n.mid(1).toLower();
    }
    default:
        return {};
    }
}

bool TabelaPermiteGrade(const QString& tabela, int operacao) {
    // The name is matched whole, between its two bars, so that "FORNECEDOR" does not take
    // the flags of "CONTATOS FORNECEDOR".
    const QString chave = QStringLiteral("|") + Maiusculas(tabela) + QStringLiteral("|");
    const QString& texto = DireitosGrade();
    const int p = texto.indexOf(chave);
    // A table missing from the text gets false for every operation.
    if (p < 0) return false;
    const int inicio = p + chave.size();
    // fim is negative only when no bar follows the flags; in that case mid takes the rest of the
    // text.
    const int fim = texto.indexOf(u'|', inicio);
    // Worked case: for "CLIENTES" the key "|CLIENTES|" is found at 0, the flags run from 10 up to
    // the next bar and read "6". An operacao of 2 then gives 6 & 2 = 2, so the edit is allowed,
    // while 1 gives 6 & 1 = 0, so insert is refused.
    const int flags = static_cast<int>(Val(texto.mid(inicio, fim < 0 ? -1 : fim - inicio)));
    // When operacao holds several bits, one bit shared with the flags is enough to return true.
    return (flags & operacao) != 0;
}

QStringList CamposDoIndice(const QString& indice) {
    const QString chave = Maiusculas(indice);
    for (const EntradaIndice& e : kIndices) {
        if (chave != QString::fromUtf16(e.nome)) continue;
        // The list keeps the order of the entry, one or two captions, with null slots dropped.
        QStringList campos;
        for (const char16_t* c : e.campos)
            if (c) campos << QString::fromUtf16(c);
        return campos;
    }
    return {};
}

QString TituloDoIndice(const QString& indice) {
    return TraduzNome(indice, {{u"CLIENTE E PLACA OU CHASSI", u"Cliente e placa/chassi"},
                               {u"CPF OU CNPJ", u"CPF/CNPJ"},
                               {u"DESCRIÇÃO DA PEÇA", u"Descrição"}});
}

QString TituloDaTabela(const QString& tabela) {
    // The key "PARÂMETROS" keeps its accent, so only the accented spelling, in any case, maps to
    // the unaccented caption.
    return TraduzNome(tabela,
                      {{u"DADOS DA BAIXA CR", u"Dados da baixa C.R."}, {u"PARÂMETROS", u"Parametros"}});
}

} // namespace zorv
