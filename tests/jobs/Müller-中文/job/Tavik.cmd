[Convert]
CtrlFile=Übersicht.txt
