#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace zorv {

// One running program per home folder. The first start holds a lock file in the home folder
// and listens on a local socket; a later start finds the lock, asks the first one to come to the
// front and is told to end. A lock left by a program that died is taken over.
//
// The socket goes in the home folder, or, where the home is too deep for a socket's address, in
// a folder only this account can enter: the account's runtime folder, else one of its own in
// /tmp (made 0700 and checked, never through a link; a name another account took first is passed
// over for the next). Both ends talk only to a peer of the same account.
class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& diretorioCasa, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when this is the first program: it now holds the lock and listens (where it can). False
    // when another one runs (it has been asked to show itself, unless Chamada() says otherwise)
    // or the lock cannot be had.
    bool Primeira();
    // After Primeira answered false: true when the lock file could not be created at all
    // (a home folder that cannot be written), rather than held by another program.
    bool TravaImpossivel() const { return travaImpossivel_; }
    // After Primeira answered false with the lock held by another program: whether that program
    // was reached and asked to come to the front.
    bool Chamada() const { return chamada_; }
    // Why it was not, for the end of a sentence.
    QString MotivoSemChamada() const { return motivo_; }

signals:
    // A later start asked this program to bring its main window to the front.
    void AtivacaoPedida();

private:
    void NovaConexao();
    void Ouve();
    void Chama();

    QString casa_;
    QLockFile trava_;
    QLocalServer servidor_;
    QByteArray pastaEmTmp_; // the folder of its own in /tmp it listens in
    bool travaImpossivel_ = false;
    bool chamada_ = false;
    QString motivo_;
};

} // namespace zorv
