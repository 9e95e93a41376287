[Convert]
CtrlFile=link.txt
NoHeader=65536
