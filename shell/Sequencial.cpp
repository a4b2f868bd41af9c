#include "Sequencial.h"

#include <optional>

#include "Ampulheta.h"
#include "Contexto.h"
#include "DBox.h"
#include "ErrosBanco.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GuardaTransacao.h"
#include "LeitorLinhas.h"
#include "Janelas.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "Sessao.h"
#include "TipoColuna.h"
#include "VbDate.h"

namespace zorv {
namespace {

constexpr int kTentativas = 10;
constexpr double kIntervalo = 0.5;
constexpr int kTamanhoChave = 100;

const QString kFiltro = QStringLiteral(" WHERE [SYS~Tabela] = ? AND [SYS~Campo] = ? AND [SYS~Chave] = ?");
// The pending count a reservation and its confirmation leave together: one up, then one down
// only when above zero.
const QString kPendentesConfirmados =
    QStringLiteral("CASE WHEN COALESCE([SYS~Pendentes], 0) + 1 > 0 THEN COALESCE([SYS~Pendentes], 0) ELSE "
                   "COALESCE([SYS~Pendentes], 0) + 1 END");

// The statements of a reservation, made once: [1] for one confirmed in the same step.
const QString kLeValor = QStringLiteral("SELECT [SYS~Valor] FROM [SYS~Sequencial]") + kFiltro;
const QString kAvancaInicio = QStringLiteral("UPDATE [SYS~Sequencial] SET [SYS~ValorAnterior] = [SYS~Valor], "
                                             "[SYS~Valor] = ?, [SYS~Estacao] = ?, [SYS~Identificacao] = ?, "
                                             "[SYS~Pendentes] = ");
const QString kAvanca[2] = {kAvancaInicio + QStringLiteral("COALESCE([SYS~Pendentes], 0) + 1") + kFiltro,
                            kAvancaInicio + kPendentesConfirmados + kFiltro};
const QString kCriaInicio = QStringLiteral(
    "INSERT INTO [SYS~Sequencial] ([SYS~Valor], [SYS~Estacao], [SYS~Identificacao], [SYS~Tabela], "
    "[SYS~Campo], [SYS~Chave], [SYS~ValorAnterior], [SYS~Pendentes]) VALUES (?, ?, ?, ?, ?, ?, ' ', ");
const QString kCria[2] = {kCriaInicio + QStringLiteral("1)"), kCriaInicio + QStringLiteral("0)")};

// Runs `passo` in its own transaction until it commits: a failure is rolled back and tried
// again (at once after a duplicate key, else after half a second), up to kTentativas times;
// a value too wide for its column is not. The last failure goes to the error box and on.
template <class Passo> auto EmTransacao(GDataBase& banco, const char* rotina, Passo passo) {
    Ampulheta ampulheta;
    for (int tentativa = 1;; ++tentativa) {
        try {
            GuardaTransacao guarda(banco);
            auto r = passo();
            guarda.Confirma();
            return r;
        } catch (const GErro& e) {
            if (e.Numero() == kErroCampoPequeno || tentativa >= kTentativas) {
                DBox& box = DBox::Instancia();
                box.FunctionName(QString::fromLatin1(rotina));
                box.NumErro(e.Numero());
                box.Show();
                throw;
            }
            if (e.Numero() != kErroChaveDuplicada) Espera(kIntervalo);
        }
    }
}

QString MarcaSessao() { return QString::number(qint64(sessao().g_id_sessao)); }

struct ColunaContada {
    int tipo = TIPO_NUMERICO;
    QString mascara;
    int tamanho = 0;
};

ColunaContada Descreve(const GDataBase& banco, const QString& tabela, const QString& campo) {
    ColunaContada c;
    if (const GTable* t = banco.Tables().Item(tabela))
        if (const GColumn* col = t->Columns().Item(campo)) {
            c.tipo = col->ColumnType();
            c.mascara = col->Mask();
            c.tamanho = int(col->Size());
        }
    return c;
}

bool SoDe(const QString& texto, QChar c) {
    if (texto.isEmpty()) return false;
    for (QChar x : texto)
        if (x != c) return false;
    return true;
}

std::optional<VbDate> DataDoValor(const QString& valor) {
    const QString texto = valor.section(QLatin1Char('.'), 0, 0).trimmed();
    if (auto d = VbDate::DeTexto(texto)) return d;
    return CDate(texto);
}

QString TextoDoValor(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<VbDate>()) return v.value<VbDate>().TextoData();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    if (VariantNumerico(v)) return CStr(v.toDouble());
    return v.toString();
}

QVariant Resultado(const ColunaContada& c, const QString& texto) {
    if (c.tipo == TIPO_TEXTO || c.tipo == TIPO_MEMO) return texto;
    if (c.tipo == TIPO_DATA) {
        if (auto d = DataDoValor(texto)) return QVariant::fromValue(*d);
        return texto;
    }
    return Val(texto);
}

} // namespace

QString ChaveSequencial(const QVariantList& partes) {
    if (partes.isEmpty()) return QStringLiteral(" ");
    QStringList textos;
    for (const QVariant& p : partes)
        textos.append(TextoDoValor(p));
    return textos.join(QLatin1Char('~')).left(kTamanhoChave);
}

QString TextoSequencial(const QString& tabela, const QString& campo, int tipoColuna, const QString& mascara,
                        int tamanho, const QString& valor) {
    const bool noves = SoDe(mascara, QLatin1Char('9'));
    const bool cerquilhas = SoDe(mascara, QLatin1Char('#'));
    const bool texto = tipoColuna == TIPO_TEXTO;
    const int largura = noves || cerquilhas ? int(mascara.size()) : texto ? tamanho : 0;
    if (largura > 0 && valor.size() > largura) throw ErroTamanho(campo, tabela, largura);
    if (!texto) return valor;
    if (noves) return valor.rightJustified(largura, QLatin1Char('0'));
    if (cerquilhas) return valor.rightJustified(largura, QLatin1Char(' '));
    return valor;
}

namespace {

// The next value reserved; `confirmado`: counted as saved in the same statement (the caller's
// transaction stores the row that takes it).
QVariant Reserva(GDataBase& banco, const QString& tabela, const QString& campo, const QVariant& inicial,
                 qint32 incremento, const QVariantList& partes, bool confirmado) {
    const QString chave = ChaveSequencial(partes);
    const ColunaContada col = Descreve(banco, tabela, campo);
    const auto larg = [&](const QString& v) {
        return TextoSequencial(tabela, campo, col.tipo, col.mascara, col.tamanho, v);
    };
    return EmTransacao(banco, "ProximoSequencial", [&]() -> QVariant {
        // The lock clause goes after the dialect's rewrite, which does not know it.
        const QString trava = banco.MotorDoBanco().TravaParaAtualizar();
        const QString sql = trava.isEmpty() ? banco.TrataSQL(kLeValor) : banco.TrataSQL(kLeValor) + trava;
        // Read for every number handed out: the statement stays prepared and its row is read
        // straight from the engine (the value is text, as its column).
        bool existe = false;
        QVariant antigo;
        banco.LeGuardada(sql, {tabela, campo, chave}, {TIPO_TEXTO}, [&](LeitorLinhas& l) {
            const std::optional<CelulasLinha> r = l.Proxima();
            existe = r.has_value();
            if (existe) antigo = r->at(0);
        });
        if (!existe && !Vazio(inicial)) {
            // The first value of a new counter is the caller's, neither pending nor marked.
            const QString texto = larg(TextoDoValor(inicial));
            banco.Execute(QStringLiteral("INSERT INTO [SYS~Sequencial] ([SYS~Tabela], [SYS~Campo], [SYS~Chave], "
                                         "[SYS~Valor], [SYS~Pendentes]) VALUES (?, ?, ?, ?, 0)"),
                          {tabela, campo, chave, texto});
            return Resultado(col, texto);
        }
        std::optional<QString> novo;
        if (existe && !antigo.isNull()) {
            if (col.tipo != TIPO_DATA)
                novo = CStr(Val(antigo.toString()) + incremento);
            else if (const auto d = DataDoValor(antigo.toString()))
                novo = VbDate(d->Dias() + incremento).TextoData();
        }
        const QString texto = larg(novo ? *novo : CStr(double(incremento)));
        banco.Execute(existe ? kAvanca[confirmado] : kCria[confirmado],
                      {texto, ctx().g_estacao, MarcaSessao(), tabela, campo, chave});
        return Resultado(col, texto);
    });
}

} // namespace

QVariant ProximoSequencial(GDataBase& banco, const QString& tabela, const QString& campo,
                           const QVariant& inicial, qint32 incremento, const QVariantList& partes) {
    return Reserva(banco, tabela, campo, inicial, incremento, partes, false);
}

QVariant ProximoSequencialConfirmado(GDataBase& banco, const QString& tabela, const QString& campo,
                                     const QVariant& inicial, qint32 incremento, const QVariantList& partes) {
    // Outside a transaction the reservation commits at once, before the row exists: it must be
    // counted pending until the row is saved, which takes the two steps.
    if (banco.TransactionCount() <= 0)
        throw GErro(kErroSemTransacao, QStringLiteral("ProximoSequencialConfirmado"),
                    QStringLiteral("Não há transação iniciada para guardar a linha do valor reservado."));
    return Reserva(banco, tabela, campo, inicial, incremento, partes, true);
}

void ConfirmaSequencial(GDataBase& banco, const QString& tabela, const QString& campo, const QVariantList& partes) {
    const QString chave = ChaveSequencial(partes);
    EmTransacao(banco, "ConfirmaSequencial", [&] {
        banco.Execute(QStringLiteral("UPDATE [SYS~Sequencial] SET [SYS~Pendentes] = [SYS~Pendentes] - 1") + kFiltro +
                          QStringLiteral(" AND [SYS~Pendentes] > 0"),
                      {tabela, campo, chave});
        return 0;
    });
}

void DevolveSequencial(GDataBase& banco, const QString& tabela, const QString& campo, const QVariantList& partes) {
    const QString chave = ChaveSequencial(partes);
    const QString estacao = ctx().g_estacao;
    const QString marca = MarcaSessao();
    EmTransacao(banco, "DevolveSequencial", [&] {
        // One statement: every right-hand side reads the row as it was.
        const QString nossa = QStringLiteral("[SYS~Estacao] = ? AND [SYS~Identificacao] = ?");
        banco.Execute(QStringLiteral("UPDATE [SYS~Sequencial] SET "
                                     "[SYS~Valor] = CASE WHEN ") +
                          nossa +
                          QStringLiteral(" THEN [SYS~ValorAnterior] ELSE [SYS~Valor] END, "
                                         "[SYS~Identificacao] = CASE WHEN ") +
                          nossa +
                          QStringLiteral(" THEN ' ' ELSE [SYS~Identificacao] END, "
                                         "[SYS~Pendentes] = COALESCE([SYS~Pendentes], 0) - 1") +
                          kFiltro,
                      {estacao, marca, estacao, marca, tabela, campo, chave});
        return 0;
    });
}

} // namespace zorv
