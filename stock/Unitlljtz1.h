#pragma once

#include "documents/DocumentBrowse.h"

class DBEdit;

// The transfer browse form: one committed transfer at a time, walking whatever list
// the opener left in DM1.AQjtzz.
class TFlljtz1 final : public TDocumentBrowse
{
    Q_OBJECT
public:
    explicit TFlljtz1(QWidget* parent = nullptr);

    DBEdit* DBEdit1 = nullptr; // kdrq
    DBEdit* DBEdit2 = nullptr; // dh
    DBEdit* DBEdit3 = nullptr; // dcck
    DBEdit* DBEdit4 = nullptr; // drck
    DBEdit* DBEdit5 = nullptr; // hjje
    DBEdit* DBEdit6 = nullptr; // zd
    DBEdit* DBEdit7 = nullptr; // sh
    DBEdit* DBEdit8 = nullptr; // bz
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 第一单
    BitBtn* BitBtn2 = nullptr; // 上一单
    BitBtn* BitBtn3 = nullptr; // 下一单
    BitBtn* BitBtn4 = nullptr; // 最后一单
    BitBtn* BitBtn5 = nullptr; // 打印本单
    BitBtn* BitBtn6 = nullptr; // 退出

    void BitBtn1Click() { MoveClick(BrowseMove::First); }
    void BitBtn2Click() { MoveClick(BrowseMove::Prior); }
    void BitBtn3Click() { MoveClick(BrowseMove::Next); }
    void BitBtn4Click() { MoveClick(BrowseMove::Last); }
    void BitBtn5Click() { PrintClick(); }
    void BitBtn6Click() { CloseClick(); }

protected:
    void PrintDocument() override;
};

extern TFlljtz1* Flljtz1;
