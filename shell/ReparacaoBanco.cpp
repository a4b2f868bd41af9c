#include "ReparacaoBanco.h"

#include <QMap>
#include <QSqlQuery>

#include "CaixaMensagem.h"
#include "Ampulheta.h"
#include "ClausulasSQL.h"
#include "DBox.h"
#include "ErrosBanco.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GuardaTransacao.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Sequencial.h"
#include "Sessao.h"
#include "TipoColuna.h"
#include "mdiZORV.h"
#include "modZORV.h"

namespace zorv {
namespace {

const QString kMarcaAdaptador = QStringLiteral("SYS~BD~Radevado");
const QStringList kColunasContador{
    QStringLiteral("SYS~Tabela"),   QStringLiteral("SYS~Campo"),         QStringLiteral("SYS~Chave"),
    QStringLiteral("SYS~Valor"),    QStringLiteral("SYS~ValorAnterior"), QStringLiteral("SYS~Estacao"),
    QStringLiteral("SYS~Identificacao"), QStringLiteral("SYS~Pendentes")};

QString ListaColunas(const QStringList& nomes) {
    QStringList r;
    for (const QString& n : nomes)
        r.append(ColocaColchetes(n));
    return r.join(QStringLiteral(", "));
}

const GTable& TabelaDoEsquema(const GDataBase& banco, const QString& nome) {
    const GTable* t = banco.Tables().Item(nome);
    if (!t) throw GErro(3078, QStringLiteral("ArrumaSequencia"), QStringLiteral("Tabela não encontrada: ") + nome);
    return *t;
}

const GColumn& ColunaDoEsquema(const GTable& t, const QString& nome) {
    const GColumn* c = t.Columns().Item(nome);
    if (!c)
        throw GErro(3265, QStringLiteral("ArrumaSequencia"),
                    QStringLiteral("Coluna não encontrada: ") + t.Name() + QLatin1Char('.') + nome);
    return *c;
}

// The stored text of a rebuilt value: a number column whose mask holds "9" keeps the
// mask's width in zeros on the left, cut to the column's size.
QString TextoReconstruido(const GColumn& col, double maximo) {
    const QString texto = CStr(maximo);
    if (col.ColumnType() == TIPO_TEXTO || !col.Mask().contains(QLatin1Char('9'))) return texto;
    QString mascara = col.Mask();
    mascara.replace(QLatin1Char('9'), QLatin1Char('0'));
    return (mascara + texto).right(int(col.Size()));
}

// Rebuilt counters written by one statement (four values each, well within every engine's
// limit on bound values).
constexpr int kContadoresPorComando = 100;

QString ComandoInclusaoContadores(int linhas) {
    QString sql = QStringLiteral(
        "INSERT INTO [SYS~Sequencial] ([SYS~Tabela], [SYS~Campo], [SYS~Chave], [SYS~Valor]) VALUES (?, ?, ?, ?)");
    sql.reserve(sql.size() + 14 * linhas);
    for (int i = 1; i < linhas; ++i)
        sql += QStringLiteral(", (?, ?, ?, ?)");
    return sql;
}

using LinhaContador = QVariantList;

QList<LinhaContador> LeContadores(GDataBase& banco) {
    QList<LinhaContador> r;
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT ") + ListaColunas(kColunasContador) +
                                QStringLiteral(" FROM [SYS~Sequencial]"));
    while (q.next()) {
        LinhaContador l;
        for (int i = 0; i < kColunasContador.size(); ++i)
            l.append(q.value(i));
        r.append(l);
    }
    return r;
}

void RegravaContadores(GDataBase& banco, const QList<LinhaContador>& linhas, const QString& tabela) {
    const QString sql = QStringLiteral("INSERT INTO [SYS~Sequencial] (") + ListaColunas(kColunasContador) +
                        QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const LinhaContador& l : linhas)
        if (l.value(0).toString().compare(tabela, Qt::CaseInsensitive) == 0) banco.Execute(sql, l);
}

void EncerraPrograma() {
    FechaBancoDadosSilencioso();
    QCoreApplication::exit(1);
}

void Bipe() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

} // namespace

const QList<ContadorTabela>& ContadoresReparados() {
    static const QList<ContadorTabela> lista{
        {QStringLiteral("Clientes"), QStringLiteral("Código do cliente"), {}},
        {QStringLiteral("Contas a pagar"), QStringLiteral("Código conta pagar"), {}},
        {QStringLiteral("Contas a receber"), QStringLiteral("Código conta receber"), {}},
        {QStringLiteral("Dados da baixa cr"), QStringLiteral("Lançamento"), {QStringLiteral("Código conta receber")}},
        {QStringLiteral("Entradas avulsas"), QStringLiteral("Id"), {}},
        {QStringLiteral("Fornecedores"), QStringLiteral("Código do fornecedor"), {}},
        {QStringLiteral("Itens da nota de entrada"), QStringLiteral("Item"), {QStringLiteral("Código da entrada")}},
        {QStringLiteral("Itens da os"), QStringLiteral("Seq"), {QStringLiteral("Código da os")}},
        {QStringLiteral("Itens do orçamento"), QStringLiteral("Seq"), {QStringLiteral("Código do orçamento")}},
        {QStringLiteral("Movimentação do estoque"), QStringLiteral("Id"), {}},
        {QStringLiteral("Nota de entrada"), QStringLiteral("Código da entrada"), {}},
        {QStringLiteral("Orçamento"), QStringLiteral("Código do orçamento"), {}},
        {QStringLiteral("Ordem de serviço"), QStringLiteral("Código da os"), {}},
        {QStringLiteral("Pagamentos"), QStringLiteral("Seq"), {QStringLiteral("Código da os")}},
        {QStringLiteral("Pagamentos da entrada"), QStringLiteral("Parcela"), {QStringLiteral("Código da entrada")}},
        {QStringLiteral("Peças ou serviços"), QStringLiteral("Código da peça"), {}},
        {QStringLiteral("Saídas avulsas"), QStringLiteral("Id"), {}},
    };
    return lista;
}

bool ArrumaSequencia(GDataBase& banco, const QString& vgTabela, const QString& vgCp, const QStringList& vgCpChv) {
    try {
        GuardaTransacao guarda(banco);
        const GTable& tabela = TabelaDoEsquema(banco, vgTabela);
        const GColumn& col = ColunaDoEsquema(tabela, vgCp);
        QList<qint32> tiposPais;
        for (const QString& p : vgCpChv)
            tiposPais.append(ColunaDoEsquema(tabela, p).ColumnType());
        const bool texto = col.ColumnType() == TIPO_TEXTO || col.ColumnType() == TIPO_MEMO;
        const QString pais = ListaColunas(vgCpChv);
        const QString contada = ColocaColchetes(vgCp);
        const QString origem = ColocaColchetes(vgTabela);
        // A text key is counted in C++ by its numeric value ("10" above "9"); a number key's
        // maximum comes from the engine, grouped by the parent key.
        QString sql;
        if (texto)
            sql = QStringLiteral("SELECT ") + (pais.isEmpty() ? QString() : pais + QStringLiteral(", ")) + contada +
                  QStringLiteral(" FROM ") + origem + QStringLiteral(" WHERE ") + contada + QStringLiteral(" IS NOT NULL");
        else if (pais.isEmpty())
            sql = QStringLiteral("SELECT MAX(") + contada + QStringLiteral(") FROM ") + origem;
        else
            sql = QStringLiteral("SELECT ") + pais + QStringLiteral(", MAX(") + contada + QStringLiteral(") FROM ") +
                  origem + QStringLiteral(" GROUP BY ") + pais;
        const MotorBanco& motor = banco.MotorDoBanco();
        QMap<QString, double> maximos;
        {
            QSqlQuery q = banco.Execute(sql);
            const int n = int(vgCpChv.size());
            QVariantList partes;
            partes.reserve(n);
            while (q.next()) {
                const QVariant v = q.value(n);
                if (v.isNull()) continue;
                partes.clear();
                for (int i = 0; i < n; ++i)
                    partes.append(motor.ValorDoBanco(q.value(i), tiposPais[i]));
                const QString chave = ChaveSequencial(partes);
                const double valor = texto ? Val(v.toString()) : v.toDouble();
                auto it = maximos.find(chave);
                if (it == maximos.end())
                    maximos.insert(chave, valor);
                else if (valor > *it)
                    *it = valor;
            }
        }
        // The whole-table key is written as " " itself: a column default may differ. The rows go
        // in by groups, one statement each: a statement per counter cost more than the reading.
        QVariantList valores;
        const auto inclui = [&] {
            if (valores.isEmpty()) return;
            banco.Execute(ComandoInclusaoContadores(int(valores.size() / 4)), valores);
            valores.clear();
        };
        for (auto it = maximos.cbegin(); it != maximos.cend(); ++it) {
            valores << vgTabela << vgCp << it.key() << TextoReconstruido(col, it.value());
            if (valores.size() == 4 * kContadoresPorComando) inclui();
        }
        inclui();
        guarda.Confirma();
        return true;
    } catch (const GErro& e) {
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("ArrumaSequencia"));
        box.NumErro(e.Numero());
        if (auto* principal = sessao().Principal.data())
            box.Origem = QStringLiteral("mdiZORV - ") + principal->windowTitle();
        box.Show();
        return false;
    }
}

QStringList ReconstroiContadores(GDataBase& banco) {
    const QList<LinhaContador> antigos = LeContadores(banco);
    QStringList mantidas;
    GuardaTransacao guarda(banco);
    banco.Execute(QStringLiteral("DELETE FROM [SYS~Sequencial]"));
    for (const ContadorTabela& c : ContadoresReparados()) {
        if (ArrumaSequencia(banco, c.tabela, c.campo, c.pais)) continue;
        RegravaContadores(banco, antigos, c.tabela);
        mantidas.append(c.tabela);
    }
    guarda.Confirma();
    return mantidas;
}

void ReparaBD() {
    Bipe();
    if (CaixaMensagem(CarregaResString(36), CAIXA_SIM_NAO | CAIXA_EXCLAMACAO | CAIXA_SEGUNDO_PADRAO,
                      CarregaResString(35)) != RESPOSTA_SIM)
        return;
    Sessao& s = sessao();
    Ampulheta ampulheta;
    try {
        GDataBase* banco = s.Conexao.Item(1);
        if (!banco) throw GErro(kErroObjetoFechado, QStringLiteral("ReparaBD"), QString());
        const QString falha = banco->ReparaBD();
        if (!falha.isEmpty()) {
            ampulheta.Solta();
            CaixaMensagem(falha, CAIXA_PARE);
            EncerraPrograma();
            return;
        }
        FechaBancoDados();
        if (!AbreBancoDados(false)) {
            ampulheta.Solta();
            Bipe();
            CaixaMensagem(CarregaResString(1130), CAIXA_PARE);
            EncerraPrograma();
            return;
        }
        const QStringList mantidas = ReconstroiContadores(*s.Conexao.Item(1));
        ampulheta.Solta();
        Bipe();
        QString texto = CarregaResString(37);
        if (!mantidas.isEmpty()) texto += QStringLiteral("\n\n") + CarregaResString(39) + QLatin1Char(' ') + mantidas.join(QStringLiteral(", "));
        CaixaMensagem(texto, CAIXA_INFORMACAO, CarregaResString(38));
    } catch (const GErro& e) {
        const long n = e.Numero();
        const QString texto = n == 3356 || n == 3196 || n == kErroArquivoEmUso
                                  ? CarregaResString(130)
                                  : CarregaResString(120) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        ampulheta.Solta();
        Bipe();
        CaixaMensagem(texto, CAIXA_EXCLAMACAO);
        if (!AbreBancoDados(false)) {
            CaixaMensagem(CarregaResString(1130), CAIXA_PARE);
            EncerraPrograma();
        }
    }
}

bool VerificaMarcaAdaptador() {
    GRecordSet* rs = sessao().g_sequencial.get();
    if (!rs) return false;
    try {
        rs->OpenRecordSet();
        rs->Requery();
        if (rs->RecordCount() != 1) return false;
        rs->MoveFirst();
        if (rs->FieldValue(QStringLiteral("SYS~Tabela")).toString() != kMarcaAdaptador) return false;
    } catch (const GErro&) {
        return false;
    }
    ReparaBD();
    return true;
}

} // namespace zorv
