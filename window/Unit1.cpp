#include "window/Unit1.h"

#include <QtGlobal>

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  Q_INIT_RESOURCE(Unit1);  // the layout lives in this static library
  RegisterField("RadioGroup1", RadioGroup1);
  RegisterField("RadioGroup2", RadioGroup2);
  RegisterField("Label1", Label1);
  RegisterField("Label2", Label2);
  RegisterField("Label3", Label3);
  RegisterField("Label4", Label4);
  RegisterField("Edit1", Edit1);
  RegisterField("Edit2", Edit2);
  RegisterField("Edit3", Edit3);
  RegisterField("Edit4", Edit4);
  RegisterField("Button1", Button1);
  RegisterField("Button2", Button2);
  RegisterField("Button3", Button3);
  RegisterHandler("Button1Click", &TForm1::Button1Click);
  RegisterHandler("Button2Click", &TForm1::Button2Click);
  RegisterHandler("Button3Click", &TForm1::Button3Click);
  LoadLayout(":/window/Unit1.json");
}

void TForm1::Button1Click(TObject* /*Sender*/) {}

void TForm1::Button2Click(TObject* /*Sender*/) {
  RadioGroup1->SetItemIndex(-1);
  RadioGroup2->SetItemIndex(-1);
  Edit1->Clear();
  Edit2->Clear();
  Edit3->Clear();
  Edit4->Clear();
}

void TForm1::Button3Click(TObject* /*Sender*/) {
  Close();
}
