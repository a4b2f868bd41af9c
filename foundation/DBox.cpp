#include "DBox.h"

#include <QApplication>
#include <exception>
#include <span>

#include "Contexto.h"
#include "ServicosShell.h"
#include "GErro.h"
#include "Recursos.h"
#include "frmMsgErros.h"

namespace zorv {

namespace {

constexpr long kErroTipo = -2147352571; // automation type mismatch
constexpr long kErroLinhaExcluida = -2147217885;
constexpr long kErroConcorrencia = -2147217864;

// The numbers the database engines' failures arrive under (the engine objects translate their
// own codes into them), each with the program's message; the engine's words stay in the details.
struct MensagemPorNumero {
    long numero;
    int texto;
};
constexpr MensagemPorNumero kMensagensBanco[] = {
    {3218, 27000},        // still locked after the retries
    {3163, 27001},        // a text longer than its column
    {3314, 27002},        // a required column left empty
    {3043, 27003},        // disk full or failed
    {3122, 27004},        // a column neither grouped nor totalled
    {-2147467259, 27005}, // any other engine failure, the server unreachable included
};

// The runtime's numbers the program raises itself, whose words (the runtime's English, or the
// routine's internal names) stay in the details.
constexpr MensagemPorNumero kMensagensExecucao[] = {
    {5, 27050},     // invalid procedure call or argument
    {6, 27051},     // overflow
    {13, 27052},    // type mismatch
    {91, 27053},    // object not set: a window, record or connection not there
    {94, 27054},    // invalid use of Null
    {13705, 27055}, // a help command the help does not serve
    {20001, 27056}, // the common dialog cancelled
};

} // namespace

DBox& DBox::Instancia() {
    static DBox caixa;
    return caixa;
}

DBox::DBox() : Titulo(ctx().g_titulo) {}

bool DBox::ErroDeBloqueio(long numero) {
    switch (numero) {
    case 3046:
    case 3158:
    case 3186:
    case 3187:
    case 3188:
    case 3189:
    case 3218:
    case 3260:
        return true;
    default:
        return false;
    }
}

void DBox::NumErro(long numero) {
    numErro_ = numero;
    Bloqueado = ErroDeBloqueio(numero);
    if (const std::exception_ptr atual = std::current_exception()) {
        try {
            std::rethrow_exception(atual);
        } catch (const GErro& e) {
            if (e.Numero() == numero) {
                Description = e.Descricao();
                Origem = e.Origem();
            }
        } catch (...) {
        }
    }
}

void DBox::Show(long icone) {
    Tipo = icone != 0 ? icone : kIconeErro;
    QWidget* dono = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
    frmMsgErros janela(dono ? dono : QApplication::activeWindow());
    if (ExibeJanela) {
        janela.setWindowModality(Qt::ApplicationModal);
        janela.show();
        ExibeJanela(janela);
    } else {
        janela.exec();
    }
}

QString MensagemDoErro() {
    return MensagemDoErro(DBox::Instancia().NumErro());
}

QString MensagemDoErro(long numero) {
    DBox& caixa = DBox::Instancia();
    switch (numero) {
    case 3022:
    case 3201:
        return CarregaResString(65);
    case 3024:
        return CarregaResString(72);
    case 3600:
        return CarregaResString(121);
    case 3601:
        caixa.Fatal = true;
        return CarregaResString(121);
    case 3800:
        return caixa.Mensagem.isEmpty() ? CarregaResString(124) : QString();
    case 3801:
        return CarregaResString(123);
    case kErroTipo:
        return CarregaResString(71);
    case kErroLinhaExcluida:
        caixa.Fatal = true;
        return CarregaResString(57);
    case kErroConcorrencia:
        caixa.Fatal = true;
        return CarregaResString(58) + QStringLiteral("\r\n") + CarregaResString(59);
    default:
        for (const std::span<const MensagemPorNumero> tabela :
             std::initializer_list<std::span<const MensagemPorNumero>>{kMensagensBanco, kMensagensExecucao})
            for (const MensagemPorNumero& m : tabela)
                if (m.numero == numero) return CarregaResString(m.texto);
        return QString();
    }
}

} // namespace zorv
