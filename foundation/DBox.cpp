#include "DBox.h"

#include <QApplication>
#include <exception>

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
    DBox& caixa = DBox::Instancia();
    switch (caixa.NumErro()) {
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
        return QString();
    }
}

} // namespace zorv
