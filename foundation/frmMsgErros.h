#pragma once
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zorv {

// The system icon of a number: 32513 stop, 32514 question, 32515 exclamation, 32516
// information (anything else: stop).
QIcon IconeSistema(long id);

// The error window that DBox::Show opens: the icon, the friendly message, and on demand the
// technical details, which can be copied or sent to the developer with a picture of the
// program's windows. Built from DBox when created; DBox is made ready for the next report
// when the window closes.
class frmMsgErros : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLarguraTwips = 4365;
    static constexpr int kAlturaAbertaTwips = 6240;
    static constexpr int kAlturaFechadaTwips = 2000;

    explicit frmMsgErros(QWidget* parent = nullptr);
    ~frmMsgErros() override;

    long vgFormID = 25;
    long vgSituacao = 1;
    long vgTipo = 0;
    long vgCaracteristica = 0;

    QLabel* picIcon = nullptr;
    QLabel* labMsg = nullptr;
    QPushButton* botOk = nullptr;
    QPushButton* botDetalhes = nullptr;
    QPushButton* botCopiar = nullptr;
    QPushButton* botNotificacao = nullptr;
    QFrame* linDivisao = nullptr;
    QPlainTextEdit* txtDetalhes = nullptr;

    // The height in twips: kAlturaFechadaTwips while the details are hidden.
    int AlturaTwips() const { return alturaTwips_; }
    bool DetalhesVisiveis() const { return alturaTwips_ != kAlturaFechadaTwips; }

    // The address from ZORV.INI, section "Geral", key "Notificar erros para"; the notify
    // button stays disabled while it is empty.
    static QString DestinatarioNotificacao();

    // A picture of the program's visible windows, this one on top.
    QImage CapturaJanelas() const;

    // Captures that went to the mail program are kept until the program ends, since the mail
    // program reads them when the user sends; this deletes them at once.
    static void DescartaCapturasEntregues();

protected:
    void done(int resultado) override;

private:
    void AlternaDetalhes();
    void Copia();
    void Notifica();
    bool ConfirmaEnvio(const QImage& figura, const QString& destino);
    void Aviso(int icone, const QString& texto);
    void AplicaAltura(int twips);
    void Descarrega();

    int alturaTwips_ = kAlturaAbertaTwips;
    bool cursorTrocado_ = false;
    bool descarregado_ = false;
};

} // namespace zorv
