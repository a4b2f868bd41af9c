/*
 * Calls routines of an external library loaded by name on first use, handing each text to it as a
 * Windows-1252 buffer with spare room and turning any nonzero result into one error box. Each TR_
 * method goes through Executa, which resolves the routine with Rotina (sharing the one static
 * QLibrary), first points the library at the program's folder unless told not to, then makes the
 * call. Failures carry the library's own description, or a resource text plus the loader's words
 * as details. TR_Relatorio builds a braced command for TR_ExecutaModulos, which on success brings
 * the module's window forward by its title.
 */
#include "Quadrel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>
#include <vector>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "QuadrelAbi.h"
#include "QuadrelInterno.h"
#include "Recursos.h"
#include "Sessao.h"
#include "Win1252.h"

namespace zorv {

namespace {

// Reported when the library loads but a routine name does not resolve, apart from
// quadrel::kErroArquivoAusente for a library that cannot be loaded.
constexpr int kErroRotinaAusente = 453;
// Room the library may fill beyond a text, and for its description.
constexpr int kFolga = 256;

// A text in a buffer of its own, NUL-terminated.
class Buffer {
public:
    // The buffer is the encoded bytes plus kFolga zeros: a 10-byte text gives 266 bytes, bytes 10
    // onward NUL, so the library can write a longer answer in place. An empty text gives 256 NULs,
    // which is how Executa makes its description buffer.
    explicit Buffer(const QString& texto) {
        const QByteArray bytes = ParaWin1252(texto);
        dados_.assign(size_t(bytes.size()) + kFolga, '\0');
        std::copy(bytes.begin(), bytes.end(), dados_.begin());
    }
    char* Dados() { return dados_.data(); }
    // The whole capacity, spare room included, is passed beside each pointer as the limit the
    // library may write to.
    int32_t Tamanho() const { return int32_t(dados_.size()); }
    // What the buffer holds up to its first NUL, or to its end when the library left none.
    QString Texto() const {
        // qstrnlen is bounded by the vector's size, so a buffer filled to its end with no NUL is
        // read only up to that end.
        return DeWin1252(QByteArray(dados_.data(), qstrnlen(dados_.data(), dados_.size())));
    }

private:
    std::vector<char> dados_;
};

struct Falha {
    long numero = 0;
    QString descricao;
    QString detalhes; // the loader's own words, shown apart from the message
};

// Resource string ids for the messages of a library that won't load and of a routine that won't
// resolve.
constexpr int kTextoArquivoAusente = 1251;
constexpr int kTextoRotinaAusente = 26506;

const QString kJanelaModulo = QStringLiteral("Quadrel - Gerador de Relatorios - MODULO");
// Codes of the report kinds 0 to 3 in the command.
constexpr int kCodigosTipo[] = {2, 6, 7, 8};

// The library, loaded by name on first use. Only the loader's search finds it.
QLibrary& Biblioteca() {
    // A function-local static: built on the first call and shared by every routine afterwards;
    // isLoaded stays false after a failed load, so the next call tries loading again.
    static QLibrary biblioteca(QStringLiteral("Quadrel"));
    return biblioteca;
}

template <typename F> F Rotina(const char* nome, Falha& falha) {
    QLibrary& b = Biblioteca();
    if (!b.isLoaded() && !b.load()) {
        falha = {quadrel::kErroArquivoAusente, CarregaResString(kTextoArquivoAusente), b.errorString()};
        return nullptr;
    }
    // resolve gives null for an unknown name; the template argument F fixes the pointer type the
    // caller will call through.
    auto f = reinterpret_cast<F>(b.resolve(nome));
    if (!f) falha = {kErroRotinaAusente, CarregaResString(kTextoRotinaAusente), b.errorString()};
    return f;
}

enum class ComPasta { Sim, Nao };

// Points the library at the program's folder (unless told not to), then makes the call; any
// failure becomes the wrapper's one message. Answers whether the call succeeded.
template <typename F, typename Chamada>
bool Executa(const char* wrapper, const char* rotina, Chamada chamada, ComPasta pasta = ComPasta::Sim) {
    Falha falha;
    // One description buffer for both calls: whichever library routine fails writes its reason
    // here.
    Buffer descricao{QString()};
    if (pasta == ComPasta::Sim) {
        if (auto seta = Rotina<QuadrelSetaDiretorioCorrente>("P_SetaDiretorioCorrente", falha)) {
            Buffer dir(ctx().g_dir_app);
            // A nonzero answer here skips the main routine below, so its number and description
            // are the ones reported.
            falha.numero = seta(dir.Dados(), dir.Tamanho(), descricao.Dados(), descricao.Tamanho());
        }
    }
    if (falha.numero == 0) {
        // The lambda gets the resolved routine and the description buffer and returns the
        // routine's error number.
        if (auto f = Rotina<F>(rotina, falha)) falha.numero = chamada(f, descricao);
    }
    if (falha.numero == 0) return true;
    // Rotina's failures already carry a resource text; only a failure reported by the library
    // itself falls back to what it wrote, e.g. 5 and "x" become "Erro 5 (x) na função
    // TR_ExecutaModulos de Módulo Quadrel".
    if (falha.descricao.isEmpty()) falha.descricao = descricao.Texto();
    quadrel::MostraErro(wrapper, falha.numero, falha.descricao, falha.detalhes);
    return false;
}

// A routine of the shape (group, text): P_ImportaRelatorios and P_AcessoRelatorios.
template <typename F>
void GrupoETexto(const char* wrapper, const char* rotina, const QString& grupo, const QString& texto) {
    Executa<F>(wrapper, rotina, [&](F f, Buffer& d) {
        // An empty group sends the session's group instead.
        Buffer g(quadrel::GrupoOuDoUsuario(grupo)), t(texto);
        return f(g.Dados(), g.Tamanho(), t.Dados(), t.Tamanho(), d.Dados(), d.Tamanho());
    });
}

} // namespace

QString quadrel::GrupoOuDoUsuario(const QString& grupo) {
    return grupo.isEmpty() ? sessao().g_grupo : grupo;
}

void quadrel::MostraErro(const char* funcao, long numero, const QString& descricao, const QString& detalhes) {
    // The two-argument arg fills %2 with the description and %3 with the wrapper's name in one
    // pass.
    CaixaMensagemComDetalhes(QStringLiteral("Erro %1 (%2) na função %3 de Módulo Quadrel")
                                 .arg(numero)
                                 .arg(descricao, QString::fromLatin1(funcao)),
                             detalhes, CAIXA_PARE, ctx().g_titulo);
}

void Quadrel::TR_ConfiguraBaseDados(const QString& texto1, int numero, const QString& texto2) {
    Executa<QuadrelConfiguraBaseDados>(
        "TR_ConfiguraBaseDados", "P_ConfiguraBaseDados", [&](QuadrelConfiguraBaseDados f, Buffer& d) {
            Buffer a(texto1), produto(QCoreApplication::applicationName()), b(texto2);
            // numero is narrowed to 16 bits for the library; the application's name goes along as
            // the product.
            return f(a.Dados(), a.Tamanho(), int16_t(numero), produto.Dados(), produto.Tamanho(), b.Dados(),
                     b.Tamanho(), d.Dados(), d.Tamanho());
        });
}

void Quadrel::TR_CadastraModulos(const QString& modulos, int numero, const QString& texto) {
    Executa<QuadrelCadastraModulos>(
        "TR_CadastraModulos", "P_CadastraModulos", [&](QuadrelCadastraModulos f, Buffer& d) {
            Buffer m(modulos), t(texto);
            return f(m.Dados(), m.Tamanho(), int16_t(numero), t.Dados(), t.Tamanho(), d.Dados(), d.Tamanho());
        });
}

void Quadrel::TR_AbreGerador(const QString& grupo, const QString& texto1, const QString& texto2,
                             qint32 numero) {
    Executa<QuadrelAbreGerador>("TR_AbreGerador", "P_AbreGerador", [&](QuadrelAbreGerador f, Buffer& d) {
        Buffer g(quadrel::GrupoOuDoUsuario(grupo)), a(texto1), b(texto2);
        return f(g.Dados(), g.Tamanho(), a.Dados(), a.Tamanho(), b.Dados(), b.Tamanho(), int32_t(numero),
                 d.Dados(), d.Tamanho());
    });
}

void Quadrel::TR_ConfiguraModulos(const QString& grupo, const QString& texto1, const QString& texto2) {
    Executa<QuadrelConfiguraModulos>("TR_ConfiguraModulos", "P_ConfiguraModulos",
                                     [&](QuadrelConfiguraModulos f, Buffer& d) {
                                         Buffer g(quadrel::GrupoOuDoUsuario(grupo)), a(texto1), b(texto2);
                                         return f(g.Dados(), g.Tamanho(), a.Dados(), a.Tamanho(), b.Dados(),
                                                  b.Tamanho(), d.Dados(), d.Tamanho());
                                     });
}

void Quadrel::TR_ImportaRelatorios(const QString& grupo, const QString& texto) {
    GrupoETexto<QuadrelImportaRelatorios>("TR_ImportaRelatorios", "P_ImportaRelatorios", grupo, texto);
}

void Quadrel::TR_AcessoRelatorios(const QString& grupo, const QString& texto) {
    GrupoETexto<QuadrelAcessoRelatorios>("TR_AcessoRelatorios", "P_AcessoRelatorios", grupo, texto);
}

void Quadrel::TR_EnCryptaString(QString& texto1, QString& texto2) {
    Executa<QuadrelEnCryptaString>(
        "TR_EnCryptaString", "P_EnCryptaString",
        [&](QuadrelEnCryptaString f, Buffer& d) {
            Buffer a(texto1), b(texto2);
            const int32_t r = f(a.Dados(), a.Tamanho(), b.Dados(), b.Tamanho(), d.Dados(), d.Tamanho());
            // Both texts are replaced by what the library left in the buffers, before the result
            // is known, so a failing call still overwrites them; no directory call is made first.
            texto1 = a.Texto();
            texto2 = b.Texto();
            return r;
        },
        ComPasta::Nao);
}

void Quadrel::TR_ExecutaModulos(const QString& comando, const QString&, const QString& filtro,
                                const QString& texto1, const QString& texto2) {
    // An empty optional from TR_MontaFiltro ends here with nothing sent to the library.
    const std::optional<QString> montado = TR_MontaFiltro(filtro);
    if (!montado) return;
    const bool feito = Executa<QuadrelExecutaModulos>(
        "TR_ExecutaModulos", "P_ExecutaModulos", [&](QuadrelExecutaModulos f, Buffer& d) {
            // The group sent is always the session's; the second parameter is not read.
            Buffer c(comando), g(sessao().g_grupo), fi(*montado), a(texto1), b(texto2);
            return f(c.Dados(), c.Tamanho(), g.Dados(), g.Tamanho(), fi.Dados(), fi.Tamanho(), a.Dados(),
                     a.Tamanho(), b.Dados(), b.Tamanho(), d.Dados(), d.Tamanho());
        });
    if (!feito) return;
    // Only after a successful call: the module's window is restored if minimized, raised and asked
    // for focus.
    if (QWindow* janela = ProcuraJanela(kJanelaModulo)) {
        if (janela->windowStates() & Qt::WindowMinimized) janela->showNormal();
        janela->raise();
        janela->requestActivate();
    }
}

void Quadrel::TR_Relatorio(const QString& id, const QString& grupo, int tipo, const QString& parametro,
                           const QString& texto1, const QString& texto2) {
    // tipo indexes kCodigosTipo: tipo 1 sends code 6, while -1 or 4 are refused with a message
    // naming the number.
    if (tipo < 0 || tipo >= int(std::size(kCodigosTipo))) {
        quadrel::MostraErro(
            "TR_Relatorio", quadrel::kErroArgumento,
            CarregaResStringParam(quadrel::kTextoTipoRelatorio, QStringList{QString::number(tipo)}));
        return;
    }
    // The id comes from the generator's database: a brace, bar or NUL in it would end the
    // command early or add fields to it.
    if (quadrel::TemSeparador(id, true)) {
        quadrel::MostraErro("TR_Relatorio", quadrel::kErroArgumento,
                            CarregaResStringParam(quadrel::kTextoSeparadorNoRelatorio, QStringList{id}));
        return;
    }
    // For id "12", tipo 2 and parametro "p" the command is "{12|7|p}".
    const QString comando = u'{' + id + u'|' + QString::number(kCodigosTipo[tipo]) + u'|' + parametro + u'}';
    // The filter is empty here, and TR_ExecutaModulos sends the session's group whatever grupo
    // holds.
    TR_ExecutaModulos(comando, grupo, QString(), texto1, texto2);
}

QWindow* Quadrel::ProcuraJanela(const QString& titulo) {
    // Titles are compared upper-cased, and the first match in topLevelWindows order is returned.
    const QString procurado = titulo.toUpper();
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title().toUpper() == procurado) return w;
    return nullptr;
}

} // namespace zorv
