#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace zorv {

// One running program per home folder. The first start holds a lock file in the home folder
// and listens on a local socket there; a later start finds the lock, asks the first one to
// come to the front and is told to end. A lock left by a program that died is taken over.
class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& diretorioCasa, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when this is the first program: it now holds the lock and listens. False when
    // another one runs (it has been asked to show itself) or the lock cannot be had.
    bool Primeira();
    // After Primeira answered false: true when the lock file could not be created at all
    // (a home folder that cannot be written), rather than held by another program.
    bool TravaImpossivel() const { return travaImpossivel_; }

signals:
    // A later start asked this program to bring its main window to the front.
    void AtivacaoPedida();

private:
    void NovaConexao();

    QString casa_;
    QLockFile trava_;
    QLocalServer servidor_;
    bool travaImpossivel_ = false;
};

} // namespace zorv
