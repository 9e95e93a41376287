[Convert]
CtrlFile=
