[Convert]
CtrlFile=link.txt
